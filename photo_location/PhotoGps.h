// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The GPS position of a photo as text, read from its property items, and the
// position some photos carry in their file names instead.

#include <QString>
#include <cstdint>
#include <vector>

#include "ImageProperties.h"

namespace kestrune {

// numerator / denominator; 0 when the denominator is 0.
double RationalToDouble(std::uint32_t numerator, std::uint32_t denominator);

// The coordinate text of the items: latitude + its reference + ", " +
// longitude + its reference, each position written D "°" M "′" and, when
// the seconds are above 0, S "″", all three the whole parts of the
// rationals (21°0′35″N, 110°0′12″E).  Ids 1 and 3 give the references
// (the first character of the text, which ends at a NUL; code page 936),
// ids 2 and 4 the positions (three little-endian RATIONALs); a later item
// of the same id wins, other ids are skipped and the type is not looked at.
// A value too short for all three rationals counts the missing ones as 0.
// No items: "".  Items but none of ids 1 to 4: ", ".
QString ReadPhotoGps(const std::vector<PropertyItem>& items);

// The coordinates a file name carries after "_GPS" (any letter case): the
// text after the first such marker up to the next "." (or the end), with
// every "→" removed; "" when there is no marker or that text has 5
// characters or fewer.
QString CoordinatesFromFileName(const QString& path);

}  // namespace kestrune
