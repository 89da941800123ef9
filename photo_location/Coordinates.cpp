// SPDX-License-Identifier: GPL-3.0-or-later
#include "Coordinates.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

QString Dms(double value) {
  const double degrees = std::floor(value);
  const double minutesExact = 60 * (value - degrees);
  const double minutes = std::floor(minutesExact);
  // Tenths of a second, halves away from zero (std::round does that).
  const auto tenths = static_cast<qint64>(std::round((minutesExact - minutes) * 60 * 10));
  QString seconds = QString::number(tenths / 10);
  if (tenths % 10 != 0) seconds += u'.' + QString::number(tenths % 10);
  return QString::number(static_cast<qint64>(degrees)) + u"°"_s +
         QString::number(static_cast<qint64>(minutes)) + u"′"_s + seconds + u"″"_s;
}

}  // namespace

bool IsDecimalCoordinates(const QString& text) {
  return text.contains(u'.') && text.contains(u',') && !text.contains(u'°');
}

std::optional<double> ParseNumber(const QString& text) {
  bool ok = false;
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<QString> DecimalToDms(const QString& text) {
  QString rest = text;
  for (const QString& drop :
       {u" "_s, u"\r\n"_s, u"东"_s, u"南"_s, u"西"_s, u"北"_s, u"E"_s, u"S"_s, u"W"_s, u"N"_s}) {
    rest.remove(drop);
  }
  const QStringList parts = rest.split(u',');
  if (parts.size() < 2) return std::nullopt;
  const std::optional<double> latitude = ParseNumber(parts[0]);
  const std::optional<double> longitude = ParseNumber(parts[1]);
  if (!latitude || !longitude) return std::nullopt;
  // Degrees are 16-bit whole numbers; beyond that is no position at all.
  for (double value : {*latitude, *longitude}) {
    if (std::floor(value) < -32768 || std::floor(value) > 32767) return std::nullopt;
  }
  return Dms(*latitude) + u"N, "_s + Dms(*longitude) + u"E"_s;
}

}  // namespace kestrune
