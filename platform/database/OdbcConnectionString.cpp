// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdbcConnectionString.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Rewrites an OLE DB connection string as an ODBC one in two passes: the text is parsed into an
// ordered list of pairs, then the few keys a driver needs are looked up there and written out in a
// fixed order. Quoting is undone in the first pass and put back as ODBC braces in the second, so
// values are plain text in between. Keys that are not looked up, such as Provider, are dropped
// silently, and nothing is kept between calls.
QString Braced(const QString& value) {
  QString escaped = value;
  escaped.replace(u"}"_s, u"}}"_s);
  return u"{"_s + escaped + u"}"_s;
}

bool NeedsBraces(const QString& value) {
  // An empty value stays bare; returning here also keeps front() and back() below off an empty
  // string.
  if (value.isEmpty()) return false;
  return value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
         value.contains(u'=') || value.front().isSpace() || value.back().isSpace();
}

QString Pair(const QString& key, const QString& value) {
  return key + u"="_s + (NeedsBraces(value) ? Braced(value) : value);
}

QString ValueOf(const QList<QPair<QString, QString>>& pairs, const QString& key) {
  // The first pair wins when a key is repeated, and a missing key reads the same as an empty
  // value. `key` must be in lower case, as the parser stores it.
  for (const auto& pair : pairs) {
    if (pair.first == key) return pair.second;
  }
  return {};
}

}  // namespace

QList<QPair<QString, QString>> ParseOleDbConnectionString(const QString& connectionString) {
  QList<QPair<QString, QString>> pairs;
  const qsizetype n = connectionString.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype equals = connectionString.indexOf(u'=', i);
    const qsizetype semicolon = connectionString.indexOf(u';', i);
    // The next ";" comes before any "=", so this segment is no pair: skip it, or stop when no ";"
    // is left.
    if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
      if (semicolon < 0) break;
      i = semicolon + 1;
      continue;
    }
    const QString key = connectionString.mid(i, equals - i).trimmed().toLower();
    i = equals + 1;
    while (i < n && connectionString[i] == u' ') ++i;
    QString value;
    if (i < n && (connectionString[i] == u'"' || connectionString[i] == u'\'')) {
      const QChar quote = connectionString[i++];
      while (i < n) {
        if (connectionString[i] == quote) {
          if (i + 1 < n && connectionString[i + 1] == quote) {
            value += quote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += connectionString[i++];
      }
      // Whatever stands between the closing quote and the next ";" is dropped. An unclosed quote
      // has already taken the rest of the string, so i becomes n and the loop ends.
      const qsizetype end = connectionString.indexOf(u';', i);
      i = end < 0 ? n : end + 1;
    } else {
      const qsizetype end = connectionString.indexOf(u';', i);
      value = connectionString.mid(i, (end < 0 ? n : end) - i).trimmed();
      i = end < 0 ? n : end + 1;
    }
    pairs.append({key, value});
  }
  return pairs;
}

QString OdbcConnectionString(const QString& connectionString, const QString& driver) {
  const auto pairs = ParseOleDbConnectionString(connectionString);
  const QString dataSource = ValueOf(pairs, u"data source"_s);
  const QString catalog = ValueOf(pairs, u"initial catalog"_s);
  const QString user = ValueOf(pairs, u"user id"_s);
  const QString password = ValueOf(pairs, u"password"_s);
  const QString driverName = driver.trimmed().isEmpty() ? u"FreeTDS"_s : driver.trimmed();

  QStringList keys;
  keys << u"Driver="_s + Braced(driverName);
  if (driverName.compare(u"FreeTDS"_s, Qt::CaseInsensitive) == 0) {
    // "host,port" names a port; "host\instance" is left for FreeTDS to look
    // up through the server's browser service.
    const qsizetype comma = dataSource.indexOf(u',');
    if (comma >= 0) {
      keys << Pair(u"Server"_s, dataSource.left(comma).trimmed());
      keys << Pair(u"Port"_s, dataSource.mid(comma + 1).trimmed());
    } else {
      keys << Pair(u"Server"_s, dataSource);
    }
    keys << Pair(u"Database"_s, catalog) << Pair(u"UID"_s, user) << u"PWD="_s + Braced(password)
         << u"TDS_Version=7.4"_s << u"ClientCharset=UTF-8"_s;
  } else {
    keys << Pair(u"Server"_s, dataSource) << Pair(u"Database"_s, catalog) << Pair(u"UID"_s, user)
         << u"PWD="_s + Braced(password);
  }
  return keys.join(u';');
}

}  // namespace kestrune
