// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character tests of the data modes (ISO/IEC 18004, 7.4.3 to 7.4.6), as
// tables by byte, worked out when compiling: the class of a byte, the Kanji
// pairs, the alphanumeric values and the bytes' shares of the lower bound of
// a stream.

#include <cstdint>

namespace kestrune::segmentation {

// The character tables, by byte: the class (1 digit, 2 other alphanumeric
// character, 0 anything else), the alphanumeric value, the largest trail
// byte of a Kanji pair that the byte leads (0 where it leads none: the one
// place the lead ranges are written), and the byte's share of the lower
// bound in sixths of a bit (a digit 20, another alphanumeric character 33, a
// Kanji lead 30, which with its trail's share of at most 48 stays within a
// pair's 78, any other byte 48).
struct ByteTables {
  std::uint8_t charClass[256];
  std::uint8_t alphanumericValue[256];
  std::uint8_t kanjiTrailMax[256];
  std::uint8_t leastSixths[256];
};

constexpr ByteTables MakeByteTables() {
  ByteTables t{};
  // ISO/IEC 18004, Table 5: digits, capitals, then these nine.
  constexpr char kSigns[] = " $%*+-./:";
  for (int b = 0; b < 256; ++b) {
    if (b >= '0' && b <= '9') {
      t.charClass[b] = 1;
      t.alphanumericValue[b] = static_cast<std::uint8_t>(b - '0');
    } else if (b >= 'A' && b <= 'Z') {
      t.charClass[b] = 2;
      t.alphanumericValue[b] = static_cast<std::uint8_t>(b - 'A' + 10);
    }
    for (int k = 0; k < 9; ++k) {
      if (b == kSigns[k]) {
        t.charClass[b] = 2;
        t.alphanumericValue[b] = static_cast<std::uint8_t>(36 + k);
      }
    }
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA)) t.kanjiTrailMax[b] = 0xFF;
  }
  t.kanjiTrailMax[0xEB] = 0xBF;
  for (int b = 0; b < 256; ++b) {
    const std::uint8_t byClass[3] = {48, 20, 33};
    t.leastSixths[b] = t.kanjiTrailMax[b] != 0 ? 30 : byClass[t.charClass[b]];
  }
  return t;
}

inline constexpr ByteTables kTables = MakeByteTables();

// A byte pair that Kanji mode can carry: a superset of the Shift JIS ranges
// (trail bytes 0x7F and 0xFD..0xFF pass after the lead bytes 0x81..0xEA).
inline bool KanjiPair(std::uint8_t lead, std::uint8_t trail) {
  return trail >= 0x40 && trail <= kTables.kanjiTrailMax[lead];
}

// The 13-bit value of a pair that passes KanjiPair.
inline std::int32_t KanjiValue(std::uint8_t lead, std::uint8_t trail) {
  const std::int32_t base = lead <= 0x9F ? 0x81 : 0xC1;
  return (lead - base) * 0xC0 + (trail - 0x40);
}

}  // namespace kestrune::segmentation
