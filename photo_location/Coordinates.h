// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimal coordinates to degrees, minutes and seconds, as text.

#include <QString>
#include <optional>

namespace kestrune {

// The text a coordinate box is reset to for the user to correct.
inline constexpr char16_t kCoordinateTemplate[] = u"21°0′0″N, 110°0′0″E";

// True when `text` may be decimal coordinates: it has a "." and a "," and no
// "°".
bool IsDecimalCoordinates(const QString& text);

// A decimal number in the C locale ("." as decimal point, signs and
// exponents allowed, blanks around it ignored); nothing for anything else,
// infinities and NaN included.
std::optional<double> ParseNumber(const QString& text);

// "latitude,longitude" in decimal degrees, with blanks, CRLFs, the
// direction words 东南西北 and the letters E S W N anywhere, to
// D "°" M "′" S "″N, " D "°" M "′" S "″E".  D and M are rounded down, the
// seconds rounded to one decimal (halves away from zero) and written
// without a zero decimal, 60 included: no carry into the minutes.  A number
// written with up to 15 significant digits converts as its exact decimal
// value (21.15 is 21°9′0″, not 21°8′60″); a longer one as the shortest
// decimal that reads back as the same double.  The
// letters are always N and E; a negative value is rounded down (-21.5 gives
// -22°30′0″).  Nothing when either part is not a number or its degrees lie
// outside -32768 to 32767.
std::optional<QString> DecimalToDms(const QString& text);

}  // namespace kestrune
