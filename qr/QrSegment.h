// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One segment of a QR data bit stream, as the encoder reports the
// segmentation it wrote.

#include <cstdint>

namespace kestrune {

// Segment modes, in their tie-break order (lower index wins on equal cost).
enum QrMode : std::int32_t { kQrByte = 0, kQrNumeric = 1, kQrAlphanumeric = 2, kQrKanji = 3 };

// Mode, first byte, number of characters (a Kanji character is a byte pair).
struct QrSegment {
  std::int32_t mode;
  std::int32_t start;
  std::int32_t count;
};

}  // namespace kestrune
