// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SymbolMatrix.h"
#include "ZxingRead.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

std::vector<std::uint8_t> Functions(const SymbolMatrix& qr, int v) {
  const int stride = SymbolMatrix::SymbolSize(v) + 3;
  std::vector<std::uint8_t> m(static_cast<std::size_t>(stride) * stride);
  qr.DrawFunctionPatterns(m.data(), v);
  return m;
}

int At(const std::vector<std::uint8_t>& m, int v, int x, int y) {
  return m[static_cast<std::size_t>(y) * (SymbolMatrix::SymbolSize(v) + 3) + x];
}

// Centres of the alignment patterns drawn: dark cells whose 3x3 ring is light.
std::set<std::pair<int, int>> AlignmentCentres(const std::vector<std::uint8_t>& m, int v) {
  std::set<std::pair<int, int>> centres;
  const int n = SymbolMatrix::SymbolSize(v);
  for (int y = 2; y < n - 2; ++y) {
    for (int x = 2; x < n - 2; ++x) {
      bool ring = At(m, v, x, y) == 1;
      for (int d = -1; d <= 1 && ring; ++d) {
        ring = At(m, v, x + d, y - 1) == 2 && At(m, v, x + d, y + 1) == 2 &&
               At(m, v, x - 1, y + d) == 2 && At(m, v, x + 1, y + d) == 2;
      }
      if (ring && At(m, v, x - 2, y) == 1 && At(m, v, x + 2, y) == 1) centres.insert({x, y});
    }
  }
  return centres;
}

TEST(SymbolMatrix, FreeModulesMatchTheDataModuleCount) {
  SymbolMatrix qr;
  for (int v = 1; v <= 40; ++v) {
    const auto m = Functions(qr, v);
    const int n = SymbolMatrix::SymbolSize(v);
    int free = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) free += At(m, v, x, y) == 0;
    EXPECT_EQ(free, SymbolMatrix::DataModuleCount(v)) << "version " << v;
  }
  EXPECT_EQ(SymbolMatrix::DataModuleCount(1), 208);
  EXPECT_EQ(SymbolMatrix::DataModuleCount(2), 359);
  EXPECT_EQ(SymbolMatrix::DataModuleCount(7), 1568);
  EXPECT_EQ(SymbolMatrix::DataModuleCount(40), 29648);
}

TEST(SymbolMatrix, AlignmentPatternPositions) {
  SymbolMatrix qr;
  // ISO/IEC 18004, Annex E, Table E.1 (rows of centre coordinates).
  const std::vector<std::pair<int, std::vector<int>>> rows = {
      {2, {6, 18}},
      {7, {6, 22, 38}},
      {14, {6, 26, 46, 66}},
      {21, {6, 28, 50, 72, 94}},
      {32, {6, 34, 60, 86, 112, 138}},
      {36, {6, 24, 50, 76, 102, 128, 154}},
      {40, {6, 30, 58, 86, 114, 142, 170}},
  };
  for (const auto& [v, coords] : rows) {
    std::set<std::pair<int, int>> expected;
    for (int x : coords)
      for (int y : coords) expected.insert({x, y});
    const int last = coords.back();
    expected.erase({6, 6});
    expected.erase({6, last});
    expected.erase({last, 6});
    EXPECT_EQ(AlignmentCentres(Functions(qr, v), v), expected) << "version " << v;
  }
  EXPECT_TRUE(AlignmentCentres(Functions(qr, 1), 1).empty());
}

TEST(SymbolMatrix, FixedPatterns) {
  SymbolMatrix qr;
  for (int v : {1, 7, 40}) {
    const auto m = Functions(qr, v);
    const int n = SymbolMatrix::SymbolSize(v);
    EXPECT_EQ(At(m, v, 8, n - 8), 1) << "dark module, version " << v;
    EXPECT_EQ(At(m, v, 6, 8), 1);
    EXPECT_EQ(At(m, v, 8, 6), 1);
    EXPECT_EQ(At(m, v, 6, n - 9), 1);
    EXPECT_EQ(At(m, v, n - 9, 6), 1);
    for (int k = 8; k <= n - 9; ++k) {
      EXPECT_EQ(At(m, v, k, 6), k % 2 == 0 ? 1 : 2) << k;
      EXPECT_EQ(At(m, v, 6, k), k % 2 == 0 ? 1 : 2) << k;
    }
    // Finder: dark ring, light ring, dark core, light separator.
    const int rowThree[] = {1, 2, 1, 1, 1, 2, 1, 2};
    for (int a = 0; a < 8; ++a) {
      EXPECT_EQ(At(m, v, a, 3), rowThree[a]);
      EXPECT_EQ(At(m, v, n - 1 - a, 3), rowThree[a]);
      EXPECT_EQ(At(m, v, 3, n - 1 - a), rowThree[a]);
    }
    for (int k = 0; k < n + 3; ++k) {  // the padding columns and rows stay 0
      for (int e = n; e < n + 3; ++e) {
        EXPECT_EQ(At(m, v, e, k), 0);
        EXPECT_EQ(At(m, v, k, e), 0);
      }
    }
  }
  const auto v7 = Functions(qr, 7);
  for (int a = 0; a < 6; ++a)
    for (int b = 34; b <= 36; ++b) {
      EXPECT_EQ(At(v7, 7, a, b), 2);
      EXPECT_EQ(At(v7, 7, b, a), 2);
    }

  std::vector<std::uint8_t> untouched(48 * 48, 0);
  qr.DrawFunctionPatterns(untouched.data(), 0);
  qr.DrawFunctionPatterns(untouched.data(), 41);
  for (auto c : untouched) EXPECT_EQ(c, 0);
}

// zxing-cpp unmasks a symbol with the standard's pattern for the mask that
// the format information names, so a pattern of ours that differed would
// read as other bytes or not at all.  Naming another mask must break the
// read: that shows the eight patterns differ where it matters.
TEST(SymbolMatrix, MasksAreTheStandardsPatterns) {
  clsQRCode qr;
  const std::string text = "Mask 0308001000032";
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  const int n = static_cast<int>(text.size());
  auto read = [](const clsQRCode::Symbol& s) {
    const int side = s.Side() + 3;
    const auto picture = mdlFakeBarCode::MatrixToPicture(s.matrix.data(), side, side, 4, 4, 1, 1);
    return kestrune::testing::ReadQrBytes(*picture).value_or("<unreadable>");
  };
  for (int mask = 0; mask < 8; ++mask) {
    for (int v : {2, 7, 27}) {
      SCOPED_TRACE("mask " + std::to_string(mask) + ", version " + std::to_string(v));
      auto s = qr.EncodeSymbol(data, n, v, 1 + mask % 4, mask);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->mask, mask);
      EXPECT_EQ(read(*s), text);
      SymbolMatrix::WriteFormatInfo(s->matrix.data(), v, s->ecLevel, (mask + 1) % 8);
      EXPECT_NE(read(*s), text);
    }
  }
}

TEST(SymbolMatrix, ApplyMaskUndoesItselfAndTakesOutOfRangeAsZero) {
  constexpr int kSide = 25;
  std::mt19937 rng(25);
  std::vector<std::uint8_t> original(kSide * kSide);
  for (auto& cell : original) cell = static_cast<std::uint8_t>(rng() & 1);
  std::vector<std::vector<std::uint8_t>> masked;
  for (int mask = 0; mask < 8; ++mask) {
    auto m = original;
    EXPECT_EQ(SymbolMatrix::ApplyMask(m.data(), kSide, mask), mask);
    for (const auto& other : masked) EXPECT_NE(m, other) << "mask " << mask;
    masked.push_back(m);
    SymbolMatrix::ApplyMask(m.data(), kSide, mask);
    EXPECT_EQ(m, original) << "mask " << mask;
  }
  for (int mask : {-1, 8, 100}) {
    auto m = original;
    EXPECT_EQ(SymbolMatrix::ApplyMask(m.data(), kSide, mask), 0);
    EXPECT_EQ(m, masked[0]) << "mask " << mask;
  }
  EXPECT_EQ(SymbolMatrix::ApplyMask(nullptr, kSide, 9), 0);
}

TEST(SymbolMatrix, FormatAndVersionWords) {
  auto format = [](int level, int mask) {
    const int d = ((level - 1) ^ 1) * 8 + mask;
    return (d * 1024 + SymbolMatrix::BchRemainder(d, 0x537, 0x400, 10)) ^ 0x5412;
  };
  EXPECT_EQ(format(2, 0), 0b101010000010010);
  EXPECT_EQ(format(1, 0), 0b111011111000100);
  EXPECT_EQ(format(4, 7), 0b000100000111011);
  auto version = [](int v) { return v * 4096 + SymbolMatrix::BchRemainder(v, 0x1F25, 0x1000, 12); };
  EXPECT_EQ(version(7), 0x07C94);
  EXPECT_EQ(version(40), 0x28C69);
}

TEST(SymbolMatrix, FinishedSymbolCarriesFormatAndVersionInformation) {
  clsQRCode qr;
  const std::string text = "0308001000032";
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  for (int v : {1, 7, 40}) {
    const auto s = qr.EncodeSymbol(data, 13, v, 4, 7);
    ASSERT_TRUE(s);
    const int n = s->Side();
    const int word = 0b000100000111011;  // H, mask 7
    auto bit = [&](int i) { return (word >> i) & 1; };
    for (int i = 0; i <= 5; ++i) {
      EXPECT_EQ(s->Module(8, i), bit(i));
      EXPECT_EQ(s->Module(n - 1 - i, 8), bit(i));
    }
    EXPECT_EQ(s->Module(n - 8, 8), bit(7));
    EXPECT_EQ(s->Module(8, n - 7), bit(8));
    EXPECT_EQ(s->Module(8, n - 8), 1);  // the dark module
    for (int i = 9; i <= 14; ++i) {
      EXPECT_EQ(s->Module(14 - i, 8), bit(i));
      EXPECT_EQ(s->Module(8, n - 15 + i), bit(i));
    }
    if (v == 40) {
      for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 3; ++b) {
          EXPECT_EQ(s->Module(a, n - 11 + b), (0x28C69 >> (3 * a + b)) & 1);
          EXPECT_EQ(s->Module(n - 11 + b, a), (0x28C69 >> (3 * a + b)) & 1);
        }
    }
    for (int k = 0; k < n + 3; ++k)
      for (int e = n; e < n + 3; ++e) EXPECT_EQ(s->Module(e, k) | s->Module(k, e), 0);
  }
}

// The matrix is built whatever it held before: every cell is written, the
// three extra columns and rows too.  (Whether each module is right is what
// the golden symbols and the comparison with qrcodegen check.)
TEST(SymbolMatrix, BuildSymbolWritesEveryCell) {
  SymbolMatrix geometry;
  for (int v : {1, 2, 7, 40}) {
    const int stride = SymbolMatrix::SymbolSize(v) + 3;
    std::mt19937 rng(static_cast<unsigned>(v));
    std::vector<std::uint8_t> codewords(static_cast<std::size_t>(clsQRCode::CodewordCount(v)));
    for (auto& c : codewords) c = static_cast<std::uint8_t>(rng());
    for (int mask : {0, 5}) {
      std::vector<std::uint8_t> clean(static_cast<std::size_t>(stride) * stride, 0);
      std::vector<std::uint8_t> dirty(clean.size(), 0xA5);
      EXPECT_EQ(geometry.BuildSymbol(clean.data(), v, 2, codewords.data(), mask), mask);
      EXPECT_EQ(geometry.BuildSymbol(dirty.data(), v, 2, codewords.data(), mask), mask);
      EXPECT_EQ(dirty, clean) << "version " << v << ", mask " << mask;
    }
  }
}

TEST(SymbolMatrix, RemainderModulesOfVersionTwoStayLightBeforeMasking) {
  // Version 2 has 359 free modules for 352 codeword bits.  Placement ends
  // going down the column pair (1, 0) between the two left finders, so the 7
  // modules left over are the last ones of that run; holding no bit, they
  // show the mask pattern alone (mask 1 darkens the even rows).
  clsQRCode qr;
  EXPECT_EQ(clsQRCode::CodewordCount(2) * 8, 352);
  const auto s = qr.EncodeSymbol(reinterpret_cast<const std::uint8_t*>("A"), 1, 2, 1, 1);
  ASSERT_TRUE(s);
  const std::pair<int, int> remainder[] = {{0, 13}, {1, 14}, {0, 14}, {1, 15},
                                           {0, 15}, {1, 16}, {0, 16}};
  const auto fn = Functions(SymbolMatrix(), 2);
  for (const auto& [x, y] : remainder) {
    EXPECT_EQ(At(fn, 2, x, y), 0) << x << "," << y;
    EXPECT_EQ(s->Module(x, y), y % 2 == 0 ? 1 : 0) << x << "," << y;
  }
  EXPECT_NE(At(fn, 2, 0, 17), 0);  // the bottom-left finder ends the run
}

}  // namespace
}  // namespace kestrune
