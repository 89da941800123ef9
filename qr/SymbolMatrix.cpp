// SPDX-License-Identifier: GPL-3.0-or-later
// Symbol geometry (ISO/IEC 18004, 7.7-7.10): function patterns, data masks,
// and the format and version information.

#include "SymbolMatrix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "SymbolGrid.h"

namespace kestrune {

using namespace symbol;

namespace {

// One 8x8 corner square, finder pattern plus separator, indexed [b][a]
// with a and b counting the column and row from the symbol's corner
// inwards: light where a or b is 7 (the separator) or on the ring a or b
// = 1 or 5 inside 1..5, dark elsewhere.  Worked out once, when compiling.
struct FinderSquare {
  std::uint8_t cells[8][8];
};
constexpr FinderSquare MakeFinderSquare() {
  FinderSquare square{};
  for (int b = 0; b < 8; ++b) {
    for (int a = 0; a < 8; ++a) {
      const bool separator = a == 7 || b == 7;
      const bool lightRing =
          ((a == 1 || a == 5) && b >= 1 && b <= 5) || ((b == 1 || b == 5) && a >= 1 && a <= 5);
      square.cells[b][a] = (separator || lightRing) ? kLight : kDark;
    }
  }
  return square;
}
constexpr FinderSquare kFinderSquare = MakeFinderSquare();

void DrawFinder(const Grid& g, std::int32_t n, bool right, bool bottom) {
  for (std::int32_t b = 0; b < 8; ++b) {
    const std::int32_t y = bottom ? n - 1 - b : b;
    for (std::int32_t a = 0; a < 8; ++a) g(right ? n - 1 - a : a, y) = kFinderSquare.cells[b][a];
  }
}

void DrawAlignment(const Grid& g, std::int32_t cx, std::int32_t cy) {
  for (std::int32_t dy = -2; dy <= 2; ++dy) {
    for (std::int32_t dx = -2; dx <= 2; ++dx) {
      const bool dark = dx == -2 || dx == 2 || dy == -2 || dy == 2 || (dx == 0 && dy == 0);
      g(cx + dx, cy + dy) = dark ? kDark : kLight;
    }
  }
}

// Inverts the modules of a side x side matrix where selects(i, j) holds
// (i the row, j the column).  Every mask pattern repeats after six columns
// (its column terms are j mod 2, j mod 3 and j / 3 mod 2), so each row is
// XORed, eight modules at a time, with its first six modules' pattern
// repeated along the row.
template <typename Selects>
void InvertWhere(std::uint8_t* matrix, std::int32_t side, Selects selects) {
  for (std::int32_t i = 0; i < side; ++i) {
    // The row's pattern over 24 columns, four periods: blocks of 24 columns
    // all start at a multiple of the period.
    std::uint8_t pattern[24];
    for (std::int32_t k = 0; k < 6; ++k) pattern[k] = selects(i, k) ? 1 : 0;
    for (std::int32_t k = 6; k < 24; ++k) pattern[k] = pattern[k - 6];
    std::uint8_t* row = matrix + static_cast<std::size_t>(i) * side;
    std::int32_t j = 0;
    for (; j + 24 <= side; j += 24) {
      for (std::int32_t w = 0; w < 24; w += 8) {
        std::uint64_t cells, mask;
        std::memcpy(&cells, row + j + w, 8);
        std::memcpy(&mask, pattern + w, 8);
        cells ^= mask;
        std::memcpy(row + j + w, &cells, 8);
      }
    }
    for (std::int32_t k = 0; j < side; ++j, ++k) row[j] ^= pattern[k];
  }
}

}  // namespace

namespace {

// Distances between alignment centres that reproduce ISO/IEC 18004, Annex E,
// by version.
constexpr std::array<std::uint8_t, 41> MakeAlignSpacing() {
  std::array<std::uint8_t, 41> spacing{};
  for (std::int32_t v = 1; v <= 40; ++v) {
    std::int32_t s;
    if (v <= 6) {
      s = 255;
    } else if (v <= 13) {
      s = 2 * v + 2;
    } else if (v <= 20) {
      s = 2 * ((2 * v + 4) / 3);
    } else if (v <= 27) {
      s = (v + 2) & ~1;
    } else if (v <= 34) {
      s = 2 * (v / 3) + 6;
    } else {
      s = 2 * (v / 3) + 2;
    }
    spacing[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(s);
  }
  return spacing;
}
constexpr std::array<std::uint8_t, 41> kAlignSpacing = MakeAlignSpacing();

}  // namespace

std::int32_t SymbolMatrix::AlignSpacing(std::int32_t v) {
  return kAlignSpacing[static_cast<std::size_t>(v)];
}

std::int32_t SymbolMatrix::DataModuleCount(std::int32_t v) {
  const std::int32_t n = SymbolSize(v);
  const std::int32_t p = AlignmentPositionCount(v);
  std::int32_t count = n * (n - 2) - 191;
  if (p > 1) count += (10 - 25 * p) * p + 55;
  if (p > 2) count -= 36;  // the two version information blocks
  return count;
}

void SymbolMatrix::DrawFunctionPatterns(std::uint8_t* matrix, std::int32_t version) {
  if (matrix == nullptr || version < 1 || version > 40) return;
  const std::int32_t n = SymbolSize(version);
  const Grid g{matrix, n + 3};

  DrawFinder(g, n, false, false);
  DrawFinder(g, n, true, false);
  DrawFinder(g, n, false, true);

  // Format information areas, filled in last.
  for (std::int32_t k = 0; k < 8; ++k) {
    g(k, 8) = g(8, k) = kLight;
    g(n - 1 - k, 8) = g(8, n - 1 - k) = kLight;
  }
  g(8, 8) = kLight;
  g(8, n - 8) = kDark;  // the dark module

  if (version >= 7) {
    for (std::int32_t y = n - 11; y <= n - 9; ++y) {
      for (std::int32_t k = 0; k < 6; ++k) g(k, y) = g(y, k) = kLight;
    }
  }

  for (std::int32_t k = 8; k <= n - 9; ++k) {
    g(k, 6) = g(6, k) = (k % 2 == 0) ? kDark : kLight;
  }

  if (version >= 2) {
    // Centres n-7, n-7-s, ... down to 18, combined with each other and with 6,
    // less the three corners that the finder patterns occupy.
    const std::int32_t s = AlignSpacing(version);
    std::int32_t centres[7];
    std::int32_t count = 0;
    for (std::int32_t c = n - 7; c >= 18 && count < 7; c -= s) centres[count++] = c;
    for (std::int32_t a = 0; a < count; ++a) {
      for (std::int32_t b = 0; b < count; ++b) DrawAlignment(g, centres[a], centres[b]);
    }
    for (std::int32_t a = 1; a < count; ++a) {
      DrawAlignment(g, centres[a], 6);
      DrawAlignment(g, 6, centres[a]);
    }
  }
}

std::int32_t SymbolMatrix::ApplyMask(std::uint8_t* matrix, std::int32_t side, std::int32_t mask) {
  if (mask < 0 || mask > 7) mask = 0;
  if (matrix == nullptr) return mask;
  InvertWhere(matrix, side,
              [mask](std::int32_t i, std::int32_t j) { return MaskHolds(mask, i, j); });
  return mask;
}

namespace symbol {

// Writes the 18-bit version information (versions 7..40) into the merged
// matrix.
void WriteVersionInfo(const Grid& g, std::int32_t version) {
  const std::int32_t n = SymbolMatrix::SymbolSize(version);
  const std::int32_t word =
      version * 4096 + SymbolMatrix::BchRemainder(version, 0x1F25, 0x1000, 12);
  for (std::int32_t a = 0; a < 6; ++a) {
    for (std::int32_t b = 0; b < 3; ++b) {
      const std::uint8_t bit = (word >> (3 * a + b)) & 1;
      g(a, n - 11 + b) = bit;
      g(n - 11 + b, a) = bit;
    }
  }
}

}  // namespace symbol

namespace {

// The 15-bit format information by level indicator and mask, 8 e + m: the
// BCH check bits appended and the mask 101010000010010 applied.
constexpr std::array<std::int32_t, 32> MakeFormatWords() {
  std::array<std::int32_t, 32> words{};
  for (std::int32_t d = 0; d < 32; ++d) {
    words[static_cast<std::size_t>(d)] =
        (d * 1024 + SymbolMatrix::BchRemainder(d, 0x537, 0x400, 10)) ^ 0x5412;
  }
  return words;
}
constexpr std::array<std::int32_t, 32> kFormatWords = MakeFormatWords();

}  // namespace

namespace {

// The format word's bit i, for each level indicator and mask, as a module.
struct FormatModules {
  std::uint8_t bits[32][15];
};
constexpr FormatModules MakeFormatModules() {
  FormatModules m{};
  for (int d = 0; d < 32; ++d) {
    for (int i = 0; i < 15; ++i) {
      m.bits[d][i] =
          static_cast<std::uint8_t>((kFormatWords[static_cast<std::size_t>(d)] >> i) & 1);
    }
  }
  return m;
}
constexpr FormatModules kFormatModules = MakeFormatModules();

}  // namespace

void symbol::WriteFormatInfoInto(const Grid& g, std::int32_t n, std::int32_t ecLevel,
                                 std::int32_t mask) {
  const std::uint8_t* const bit = kFormatModules.bits[((ecLevel - 1) ^ 1) * 8 + mask];
  for (std::int32_t i = 0; i <= 5; ++i) {
    g(8, i) = bit[i];
    g(n - 1 - i, 8) = bit[i];
  }
  g(8, 7) = bit[6];
  g(n - 7, 8) = bit[6];
  g(8, 8) = bit[7];
  g(n - 8, 8) = bit[7];
  g(7, 8) = bit[8];
  g(8, n - 7) = bit[8];
  for (std::int32_t i = 9; i <= 14; ++i) {
    g(14 - i, 8) = bit[i];
    g(8, n - 15 + i) = bit[i];
  }
}

void SymbolMatrix::WriteFormatInfo(std::uint8_t* matrix, std::int32_t version, std::int32_t ecLevel,
                                   std::int32_t mask) {
  if (matrix == nullptr || version < 1 || version > 40) return;
  const std::int32_t n = SymbolSize(version);
  WriteFormatInfoInto(Grid{matrix, n + 3}, n, ecLevel, mask);
}

}  // namespace kestrune
