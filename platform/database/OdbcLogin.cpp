// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdbcLogin.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Parses an OLE DB connection string, checks that its values can be carried unchanged, and splits
// them into data source keys on one side and user and password on the other. The checks run on the
// unquoted values before any key is built, so a refusal names one key and comes without a login.
constexpr qsizetype kMaxLineValueBytes = 500;
// SQLConnect's lengths are 16-bit.
constexpr qsizetype kMaxLoginUnits = 32767;

// Returns the first match. A missing key reads as empty, which passes the checks below: without a
// Data Source the result is an empty Server, not a refusal.
QString ValueOf(const QList<QPair<QString, QString>>& pairs, const QString& key) {
  for (const auto& pair : pairs) {
    if (pair.first == key) return pair.second;
  }
  return {};
}

// A value an odbc.ini line carries as it is: the file's reader trims each
// value and ends it at the line's end.
bool FitsOnALine(const QString& value) {
  for (const QChar c : value) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  }
  if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace())) return false;
  // The limit counts UTF-8 bytes, the form the file is written in, so 200 characters of three
  // bytes each are refused at 600.
  return value.toUtf8().size() <= kMaxLineValueBytes;
}

// FreeTDS by its registered name or by its library, named where unixODBC
// has no entry for it.
bool IsFreeTds(const QString& driver) {
  return driver.compare(u"FreeTDS"_s, Qt::CaseInsensitive) == 0 ||
         driver.section(u'/', -1).startsWith(u"libtdsodbc.so"_s);
}

}  // namespace

QList<QPair<QString, QString>> ParseOleDbConnectionString(const QString& connectionString) {
  QList<QPair<QString, QString>> pairs;
  const qsizetype n = connectionString.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype equals = connectionString.indexOf(u'=', i);
    const qsizetype semicolon = connectionString.indexOf(u';', i);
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
        // Two quotes in a row add one to the value and reading goes on; a single one ends it.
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

OdbcLoginOrRefusal OdbcLoginFor(const QString& connectionString, const QString& driver) {
  const auto pairs = ParseOleDbConnectionString(connectionString);
  const QString dataSource = ValueOf(pairs, u"data source"_s);
  const QString catalog = ValueOf(pairs, u"initial catalog"_s);
  const QString driverName = driver.trimmed().isEmpty() ? u"FreeTDS"_s : driver.trimmed();
  OdbcLogin login{{}, ValueOf(pairs, u"user id"_s), ValueOf(pairs, u"password"_s)};

  const struct {
    const char16_t* key;
    const QString& value;
    bool onALine;
  } checks[] = {
      {u"Driver", driverName, true},        {u"Data Source", dataSource, true},
      {u"Initial Catalog", catalog, true},  {u"User ID", login.user, false},
      {u"Password", login.password, false},
  };
  for (const auto& check : checks) {
    if (check.value.contains(QChar(u'\0')) || check.value.size() > kMaxLoginUnits ||
        (check.onALine && !FitsOnALine(check.value))) {
      return {std::nullopt, QString::fromUtf16(check.key)};
    }
  }

  login.keys << QPair<QString, QString>{u"Driver"_s, driverName};
  if (IsFreeTds(driverName)) {
    const qsizetype comma = dataSource.indexOf(u',');
    if (comma >= 0) {
      login.keys << QPair<QString, QString>{u"Server"_s, dataSource.left(comma).trimmed()}
                 << QPair<QString, QString>{u"Port"_s, dataSource.mid(comma + 1).trimmed()};
    } else {
      login.keys << QPair<QString, QString>{u"Server"_s, dataSource};
    }
    login.keys << QPair<QString, QString>{u"Database"_s, catalog}
               << QPair<QString, QString>{u"TDS_Version"_s, u"7.4"_s}
               << QPair<QString, QString>{u"ClientCharset"_s, u"UTF-8"_s};
  } else {
    login.keys << QPair<QString, QString>{u"Server"_s, dataSource}
               << QPair<QString, QString>{u"Database"_s, catalog};
  }
  return {std::move(login), {}};
}

}  // namespace kestrune
