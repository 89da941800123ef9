// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapLinks.h"

#include <QStringList>
#include <QUrl>
#include <cmath>

#include "Coordinates.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Builds the two map links by joining a cleaned site root, fixed path text and percent-encoded
// user text. The marker link also parses the coordinates and writes them back through PlainNumber,
// so no exponent gets into the query.
QString Root(const QString& root) {
  QString trimmed = root.trimmed();
  while (trimmed.endsWith(u'/')) trimmed.chop(1);
  return trimmed;
}

// Everything but the unreserved characters of RFC 3986 and "," is
// percent-encoded from UTF-8.
QString Encoded(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text, ","));
}

}  // namespace

// Infinities and NaN also give "0", since they have no "e" form to take apart.
QString PlainNumber(double value) {
  if (value == 0 || !std::isfinite(value)) return u"0"_s;
  // Rounded to 15 significant digits by the "e" form, then written out.
  const QString scientific = QString::number(std::fabs(value), 'e', 14);
  const qsizetype e = scientific.indexOf(u'e');
  QString digits = scientific.left(e).remove(u'.');
  const int exponent = scientific.mid(e + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
  QString text;
  if (exponent < 0) {
    // 0.05 has digits "5" and exponent -2: one zero goes in between.
    text = u"0."_s + QString(-exponent - 1, u'0') + digits;
  } else if (digits.size() <= exponent + 1) {
    // 1200 has digits "12" and exponent 3: two zeros are appended.
    text = digits + QString(exponent + 1 - digits.size(), u'0');
  } else {
    // 110.5 has digits "1105" and exponent 2: the point follows the third digit.
    text = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
  }
  return value < 0 ? u'-' + text : text;
}

QString PlaceLink(const QString& mapSiteRoot, const QString& placeText) {
  return Root(mapSiteRoot) + u"/maps/place/"_s + Encoded(placeText) + u"/data=!3m1!1e3"_s;
}

std::optional<QString> MarkerLink(const QString& shareSiteRoot, const QString& coordinates) {
  if (!coordinates.contains(u',')) return std::nullopt;
  QString compact = coordinates;
  compact.remove(u' ');
  // The "," checked above guarantees two parts; further ones are ignored.
  const QStringList parts = compact.split(u',');
  const std::optional<double> latitude = ParseNumber(parts[0]);
  const std::optional<double> longitude = ParseNumber(parts[1]);
  if (!latitude || !longitude) return std::nullopt;
  return Root(shareSiteRoot) + u"/sharemarker.asp?lat="_s + PlainNumber(*latitude) + u"&lng="_s +
         PlainNumber(*longitude) + u"&maptype=6&r=1&l=1&name="_s + Encoded(coordinates);
}

}  // namespace kestrune
