// Symbol geometry (ISO/IEC 18004, 7.7-7.10): function patterns, codeword
// placement, data masks, and the format and version information.

#include "clsQRCode.h"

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

// One 8x8 corner square: finder pattern plus separator.  a and b count the
// column and row from the symbol's corner inwards.
void DrawFinder(const Grid& g, std::int32_t n, bool right, bool bottom) {
  for (std::int32_t b = 0; b < 8; ++b) {
    for (std::int32_t a = 0; a < 8; ++a) {
      const bool separator = a == 7 || b == 7;
      const bool lightRing =
          ((a == 1 || a == 5) && b >= 1 && b <= 5) || ((b == 1 || b == 5) && a >= 1 && a <= 5);
      const std::int32_t x = right ? n - 1 - a : a;
      const std::int32_t y = bottom ? n - 1 - b : b;
      g(x, y) = (separator || lightRing) ? kLight : kDark;
    }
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
// (its column terms are j mod 2, j mod 3 and j / 3 mod 2), so each row XORs
// the pattern of its first six modules along the row.
template <typename Selects>
void InvertWhere(std::uint8_t* matrix, std::int32_t side, Selects selects) {
  for (std::int32_t i = 0; i < side; ++i) {
    std::uint8_t pattern[6];
    for (std::int32_t k = 0; k < 6; ++k) pattern[k] = selects(i, k) ? 1 : 0;
    std::uint8_t* row = matrix + static_cast<std::size_t>(i) * side;
    std::int32_t j = 0;
    for (; j + 6 <= side; j += 6) {
      for (std::int32_t k = 0; k < 6; ++k) row[j + k] ^= pattern[k];
    }
    for (std::int32_t k = 0; j < side; ++j, ++k) row[j] ^= pattern[k];
  }
}

}  // namespace

std::int32_t clsQRCode::DataModuleCount(std::int32_t v) {
  const std::int32_t n = SymbolSize(v);
  const std::int32_t p = AlignmentPositionCount(v);
  std::int32_t count = n * (n - 2) - 191;
  if (p > 1) count += (10 - 25 * p) * p + 55;
  if (p > 2) count -= 36;  // the two version information blocks
  return count;
}

void clsQRCode::DrawFunctionPatterns(std::uint8_t* matrix, std::int32_t version) const {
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

void clsQRCode::PlaceCodewords(std::uint8_t* data, const std::uint8_t* function,
                               std::int32_t version, const std::uint8_t* bits,
                               std::int32_t bitCount) const {
  const std::int32_t n = SymbolSize(version);
  const std::int32_t fstride = n + 3;
  std::int32_t next = 0;
  bool upwards = true;
  // Column pairs from the right; column 6 (vertical timing) is skipped.
  for (std::int32_t right = n - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    for (std::int32_t step = 0; step < n; ++step) {
      const std::int32_t y = upwards ? n - 1 - step : step;
      const std::uint8_t* frow = function + static_cast<std::size_t>(y) * fstride;
      std::uint8_t* drow = data + static_cast<std::size_t>(y) * n;
      for (std::int32_t x = right; x >= right - 1; --x) {
        if (frow[x] != kFree) continue;
        if (next == bitCount) return;  // the remainder modules keep 0
        drow[x] = bits[next++];
      }
    }
    upwards = !upwards;
  }
}

std::int32_t clsQRCode::ApplyMask(std::uint8_t* matrix, std::int32_t side, std::int32_t mask) {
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

std::int32_t clsQRCode::BchRemainder(std::int32_t value, std::int32_t generator, std::int32_t top,
                                     std::int32_t steps) {
  for (std::int32_t k = 0; k < steps; ++k) {
    value <<= 1;
    if (value & top) value = (value ^ generator) & (top - 1);
  }
  return value;
}

void clsQRCode::WriteVersionInfo(std::uint8_t* matrix, std::int32_t version) const {
  const std::int32_t n = SymbolSize(version);
  const Grid g{matrix, n + 3};
  const std::int32_t word = version * 4096 + BchRemainder(version, 0x1F25, 0x1000, 12);
  for (std::int32_t a = 0; a < 6; ++a) {
    for (std::int32_t b = 0; b < 3; ++b) {
      const std::uint8_t bit = (word >> (3 * a + b)) & 1;
      g(a, n - 11 + b) = bit;
      g(n - 11 + b, a) = bit;
    }
  }
}

void clsQRCode::WriteFormatInfo(std::uint8_t* matrix, std::int32_t version, std::int32_t ecLevel,
                                std::int32_t mask) const {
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
