// SPDX-License-Identifier: GPL-3.0-or-later
// Symbol geometry (ISO/IEC 18004, 7.7-7.10): function patterns, codeword
// placement, data masks, and the format and version information.

#include "SymbolMatrix.h"

#include <cstring>

#include "BitBuffer.h"

namespace kestrune {

namespace {

constexpr std::uint8_t kFree = 0;
constexpr std::uint8_t kDark = 1;
constexpr std::uint8_t kLight = 2;

struct Grid {
  std::uint8_t* cells;
  std::int32_t stride;
  std::uint8_t& operator()(std::int32_t x, std::int32_t y) const {
    return cells[static_cast<std::size_t>(y) * stride + x];
  }
};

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

SymbolMatrix::SymbolMatrix() {
  // Distances between alignment centres that reproduce ISO/IEC 18004, Annex E.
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
    alignSpacing_[v] = static_cast<std::uint8_t>(s);
  }
}

std::int32_t SymbolMatrix::DataModuleCount(std::int32_t v) {
  const std::int32_t n = SymbolSize(v);
  const std::int32_t p = AlignmentPositionCount(v);
  std::int32_t count = n * (n - 2) - 191;
  if (p > 1) count += (10 - 25 * p) * p + 55;
  if (p > 2) count -= 36;  // the two version information blocks
  return count;
}

void SymbolMatrix::DrawFunctionPatterns(std::uint8_t* matrix, std::int32_t version) const {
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

namespace {

// The placement of PlaceCodewords; with kMask0 it also applies mask 0 on the
// way, flipping each module where (x + y) is even, so that the data matrix
// is walked once instead of twice.  In a column pair exactly one of the two
// modules of a row is flipped, and which one alternates from row to row.
template <bool kMask0>
void Place(std::uint8_t* data, const std::uint8_t* function, std::int32_t n,
           const std::uint8_t* bits, std::int32_t bitCount) {
  const std::int32_t fstride = n + 3;
  std::int32_t next = 0;
  bool upwards = true;
  // Column pairs from the right; column 6 (vertical timing) is skipped.
  for (std::int32_t right = n - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    const std::int32_t y0 = upwards ? n - 1 : 0;
    const std::ptrdiff_t dy = upwards ? -1 : 1;
    const std::uint8_t* frow = function + static_cast<std::ptrdiff_t>(y0) * fstride + right;
    std::uint8_t* drow = data + static_cast<std::ptrdiff_t>(y0) * n + right;
    // The flips of the row's two modules in memory order (left, right).
    std::uint16_t flip = 0;
    if constexpr (kMask0) {
      const std::uint8_t first[2] = {static_cast<std::uint8_t>((right - 1 + y0) % 2 == 0),
                                     static_cast<std::uint8_t>((right + y0) % 2 == 0)};
      std::memcpy(&flip, first, 2);
    }
    if (next + 2 * n <= bitCount) {
      // The pair cannot run out of bits: no count check per module, and no
      // branch either (a function module takes 0 and uses no bit).
      const std::uint8_t* in = bits + next;
      for (std::int32_t step = 0; step < n; ++step) {
        std::uint16_t pair;
        std::memcpy(&pair, frow - 1, 2);
        if (pair == 0) {
          // Both modules free, as in most rows: the right one takes the first
          // bit, so the two bits go in swapped.
          std::uint16_t two;
          std::memcpy(&two, in, 2);
          two = static_cast<std::uint16_t>(((two >> 8) | (two << 8)) ^ flip);
          std::memcpy(drow - 1, &two, 2);
          in += 2;
        } else {
          std::uint8_t flips[2];
          std::memcpy(flips, &flip, 2);
          for (std::int32_t k = 0; k >= -1; --k) {
            const std::uint8_t isFree = frow[k] == kFree;
            drow[k] = static_cast<std::uint8_t>((*in & (0u - isFree)) ^ flips[k + 1]);
            in += isFree;
          }
        }
        if constexpr (kMask0) flip ^= 0x0101;
        frow += dy * fstride;
        drow += dy * n;
      }
      next = static_cast<std::int32_t>(in - bits);
    } else {
      for (std::int32_t step = 0; step < n; ++step) {
        std::uint8_t flips[2];
        std::memcpy(flips, &flip, 2);
        for (std::int32_t k = 0; k >= -1; --k) {
          std::uint8_t bit = 0;
          if (frow[k] == kFree && next < bitCount) bit = bits[next++];
          drow[k] = bit ^ flips[k + 1];  // the remainder modules keep 0 before masking
        }
        if constexpr (kMask0) flip ^= 0x0101;
        frow += dy * fstride;
        drow += dy * n;
      }
    }
    upwards = !upwards;
  }
  // Column 6 holds no data.
  for (std::int32_t y = 0; y < n; ++y) {
    data[static_cast<std::ptrdiff_t>(y) * n + 6] = kMask0 ? (y % 2 == 0) : 0;
  }
}

// Merges the data matrix into the function matrix: every function module
// keeps its colour (light 2 becomes 0), every free one takes the data bit.
void Merge(std::uint8_t* function, const std::uint8_t* data, std::int32_t n) {
  const std::int32_t stride = n + 3;
  for (std::int32_t y = 0; y < n; ++y) {
    std::uint8_t* frow = function + static_cast<std::ptrdiff_t>(y) * stride;
    const std::uint8_t* drow = data + static_cast<std::ptrdiff_t>(y) * n;
    for (std::int32_t x = 0; x < n; ++x) {
      // Both cells are read whatever f is: a loop without branches.
      const std::uint8_t f = frow[x];
      const std::uint8_t d = drow[x];
      frow[x] = (f != 0 ? f : d) & 1;
    }
  }
}

}  // namespace

std::int32_t SymbolMatrix::ApplyMask(std::uint8_t* matrix, std::int32_t side, std::int32_t mask) {
  if (mask < 0 || mask > 7) mask = 0;
  if (matrix == nullptr) return mask;
  // The data mask patterns of ISO/IEC 18004, Table 10.
  using I = std::int32_t;
  switch (mask) {
    case 0:
      InvertWhere(matrix, side, [](I i, I j) { return (i + j) % 2 == 0; });
      break;
    case 1:
      InvertWhere(matrix, side, [](I i, I) { return i % 2 == 0; });
      break;
    case 2:
      InvertWhere(matrix, side, [](I, I j) { return j % 3 == 0; });
      break;
    case 3:
      InvertWhere(matrix, side, [](I i, I j) { return (i + j) % 3 == 0; });
      break;
    case 4:
      InvertWhere(matrix, side, [](I i, I j) { return (i / 2 + j / 3) % 2 == 0; });
      break;
    case 5:
      InvertWhere(matrix, side, [](I i, I j) { return (i * j) % 2 + (i * j) % 3 == 0; });
      break;
    case 6:
      InvertWhere(matrix, side, [](I i, I j) { return ((i * j) % 2 + (i * j) % 3) % 2 == 0; });
      break;
    default:
      InvertWhere(matrix, side, [](I i, I j) { return ((i + j) % 2 + (i * j) % 3) % 2 == 0; });
      break;
  }
  return mask;
}

std::int32_t SymbolMatrix::BchRemainder(std::int32_t value, std::int32_t generator,
                                        std::int32_t top, std::int32_t steps) {
  for (std::int32_t k = 0; k < steps; ++k) {
    value <<= 1;
    if (value & top) value = (value ^ generator) & (top - 1);
  }
  return value;
}

namespace {

// Writes the 18-bit version information (versions 7..40) into the merged
// matrix.
void WriteVersionInfo(std::uint8_t* matrix, std::int32_t version) {
  const std::int32_t n = SymbolMatrix::SymbolSize(version);
  const Grid g{matrix, n + 3};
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

}  // namespace

void SymbolMatrix::WriteFormatInfo(std::uint8_t* matrix, std::int32_t version, std::int32_t ecLevel,
                                   std::int32_t mask) {
  if (matrix == nullptr || version < 1 || version > 40) return;
  const std::int32_t n = SymbolSize(version);
  const Grid g{matrix, n + 3};
  const std::int32_t d = ((ecLevel - 1) ^ 1) * 8 + mask;
  const std::int32_t word = (d * 1024 + BchRemainder(d, 0x537, 0x400, 10)) ^ 0x5412;
  auto bit = [word](std::int32_t i) { return static_cast<std::uint8_t>((word >> i) & 1); };
  for (std::int32_t i = 0; i <= 5; ++i) {
    g(8, i) = bit(i);
    g(n - 1 - i, 8) = bit(i);
  }
  g(8, 7) = bit(6);
  g(n - 7, 8) = bit(6);
  g(8, 8) = bit(7);
  g(n - 8, 8) = bit(7);
  g(7, 8) = bit(8);
  g(8, n - 7) = bit(8);
  for (std::int32_t i = 9; i <= 14; ++i) {
    g(14 - i, 8) = bit(i);
    g(8, n - 15 + i) = bit(i);
  }
}

std::int32_t SymbolMatrix::BuildSymbol(std::uint8_t* matrix, std::int32_t version,
                                       std::int32_t ecLevel, const std::uint8_t* codewords,
                                       std::int32_t mask) const {
  if (mask < 0 || mask > 7) mask = 0;
  if (matrix == nullptr || codewords == nullptr || version < 1 || version > 40) return mask;
  const std::int32_t n = SymbolSize(version);
  const std::int32_t stride = n + 3;
  const std::int32_t total = DataModuleCount(version) / 8;

  // On the stack and not cleared: the codewords fill the stream, and
  // placement writes every cell of the data matrix.
  std::uint8_t codewordBits[BitBuffer::kSize];
  for (std::int32_t p = 0; p < total; ++p) BitBuffer::PutByte(&codewordBits[8 * p], codewords[p]);
  std::uint8_t dataMatrix[177 * 177];

  std::memset(matrix, 0, static_cast<std::size_t>(stride) * stride);
  DrawFunctionPatterns(matrix, version);
  if (mask == 0) {
    Place<true>(dataMatrix, matrix, n, codewordBits, 8 * total);
  } else {
    Place<false>(dataMatrix, matrix, n, codewordBits, 8 * total);
    ApplyMask(dataMatrix, n, mask);
  }
  Merge(matrix, dataMatrix, n);
  if (version >= 7) WriteVersionInfo(matrix, version);
  WriteFormatInfo(matrix, version, ecLevel, mask);
  return mask;
}

}  // namespace kestrune
