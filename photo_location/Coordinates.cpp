// SPDX-License-Identifier: GPL-3.0-or-later
#include "Coordinates.h"

#include <QLocale>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Decimal digits after the point, most significant first, no trailing
// zeros.
using Fraction = std::string;

// Multiplies 0.<fraction> by 60 in place and returns the whole part that
// comes out (0 to 59).
int TimesSixty(Fraction& fraction) {
  int carry = 0;
  for (auto digit = fraction.rbegin(); digit != fraction.rend(); ++digit) {
    const int product = (*digit - '0') * 60 + carry;
    *digit = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return carry;
}

// 1 - 0.<fraction> for a fraction that is not zero.
Fraction Complement(const Fraction& fraction) {
  Fraction rest = fraction;
  for (char& digit : rest) digit = static_cast<char>('0' + 9 - (digit - '0'));
  rest.back() = static_cast<char>(rest.back() + 1);  // the last digit is not 0
  return rest;
}

// Degrees, minutes and seconds are taken from the decimal digits of the
// value rather than from binary arithmetic: the shortest decimal that reads
// back as the same double is, for any number written with up to 15
// significant digits, exactly the number written.  In doubles
// 60 × (21.15 − 21) is 8.999999999999986, which would give 21°8′60″.
// `value` has degrees within -32768 to 32767.
QString Dms(double value) {
#if __cpp_lib_to_chars >= 201611L
  char text[512];
  const std::to_chars_result written =
      std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed);
  const std::string_view digits(text, written.ptr);
#else
  // GCC before 11 (10 on Debian 11) converts no double with to_chars; Qt's
  // shortest fixed form has the same digits.
  const QByteArray shortest =
      QString::number(value, 'f', QLocale::FloatingPointShortest).toLatin1();
  const std::string_view digits(shortest.constData(), static_cast<std::size_t>(shortest.size()));
#endif
  const bool negative = digits.starts_with('-');
  const std::string_view magnitude = digits.substr(negative ? 1 : 0);
  const std::size_t point = magnitude.find('.');
  const std::string_view whole = magnitude.substr(0, point);
  Fraction fraction(point == std::string_view::npos ? std::string_view()
                                                    : magnitude.substr(point + 1));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  qint64 degrees = 0;
  std::from_chars(whole.data(), whole.data() + whole.size(), degrees);
  // Rounded down: a negative value with a fraction goes one degree lower,
  // and what lies above that degree is the complement of its fraction.
  if (negative) {
    degrees = -degrees;
    if (!fraction.empty()) {
      --degrees;
      fraction = Complement(fraction);
    }
  }
  const int minutes = TimesSixty(fraction);
  const int wholeSeconds = TimesSixty(fraction);
  // Tenths of a second, halves away from zero (the seconds are never
  // negative): the next digit decides.
  int tenths = wholeSeconds * 10 + (fraction.size() > 0 ? fraction[0] - '0' : 0);
  if (fraction.size() > 1 && fraction[1] >= '5') ++tenths;
  QString seconds = QString::number(tenths / 10);
  if (tenths % 10 != 0) seconds += u'.' + QString::number(tenths % 10);
  return QString::number(degrees) + u"°"_s + QString::number(minutes) + u"′"_s + seconds + u"″"_s;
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
