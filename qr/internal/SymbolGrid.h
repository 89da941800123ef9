// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the function patterns and the placement share: the cells of a
// matrix by (x, y), the data masks, and the writing of the format and
// version information into a finished matrix.

#include <cstddef>
#include <cstdint>

namespace kestrune::symbol {

inline constexpr std::uint8_t kFree = 0;
inline constexpr std::uint8_t kDark = 1;
inline constexpr std::uint8_t kLight = 2;

struct Grid {
  std::uint8_t* cells;
  std::int32_t stride;
  std::uint8_t& operator()(std::int32_t x, std::int32_t y) const {
    return cells[static_cast<std::size_t>(y) * stride + x];
  }
};

// Whether mask pattern 0..7 inverts the module of row i, column j: the data
// mask patterns of ISO/IEC 18004, Table 10.
inline bool MaskHolds(std::int32_t mask, std::int32_t i, std::int32_t j) {
  switch (mask) {
    case 0:
      return (i + j) % 2 == 0;
    case 1:
      return i % 2 == 0;
    case 2:
      return j % 3 == 0;
    case 3:
      return (i + j) % 3 == 0;
    case 4:
      return (i / 2 + j / 3) % 2 == 0;
    case 5:
      return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
      return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
      return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

// Writes the 18-bit version information of version 7..40 into the merged
// symbol g.
void WriteVersionInfo(const Grid& g, std::int32_t version);

// Writes the 15-bit format information for level 1..4 and mask 0..7 into
// the merged symbol g of side n.
void WriteFormatInfoInto(const Grid& g, std::int32_t n, std::int32_t ecLevel, std::int32_t mask);

}  // namespace kestrune::symbol
