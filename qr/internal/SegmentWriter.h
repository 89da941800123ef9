// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing the segments (ISO/IEC 18004, 7.4.3 to 7.4.6) and the terminator.

#include <cstdint>

#include "QrSegment.h"
#include "SegmentPass.h"

namespace kestrune::segmentation {

// Writes the segments of data and the 4-bit terminator, most significant
// bit first, eight to a byte, into out[0 .. (result + 7) / 8 - 1], the last
// byte's unused bits 0; returns the stream's length in bits, or 0 for no
// segments or a Kanji segment on a byte that cannot lead a pair (neither
// can happen).
std::int32_t WriteSegments(std::uint8_t* out, const std::uint8_t* data, const QrSegment* segments,
                           std::int32_t count, const ClassCosts& c);

}  // namespace kestrune::segmentation
