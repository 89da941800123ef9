#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "clsQRCode.h"

namespace {

std::vector<std::uint8_t> Functions(const clsQRCode& qr, int v) {
  const int stride = clsQRCode::SymbolSize(v) + 3;
  std::vector<std::uint8_t> m(static_cast<std::size_t>(stride) * stride);
  qr.DrawFunctionPatterns(m.data(), v);
  return m;
}

int At(const std::vector<std::uint8_t>& m, int v, int x, int y) {
  return m[static_cast<std::size_t>(y) * (clsQRCode::SymbolSize(v) + 3) + x];
}

// Centres of the alignment patterns drawn: dark cells whose 3x3 ring is light.
std::set<std::pair<int, int>> AlignmentCentres(const std::vector<std::uint8_t>& m, int v) {
  std::set<std::pair<int, int>> centres;
  const int n = clsQRCode::SymbolSize(v);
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
  clsQRCode qr;
  for (int v = 1; v <= 40; ++v) {
    const auto m = Functions(qr, v);
    const int n = clsQRCode::SymbolSize(v);
    int free = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) free += At(m, v, x, y) == 0;
    EXPECT_EQ(free, clsQRCode::DataModuleCount(v)) << "version " << v;
  }
  EXPECT_EQ(clsQRCode::DataModuleCount(1), 208);
  EXPECT_EQ(clsQRCode::DataModuleCount(2), 359);
  EXPECT_EQ(clsQRCode::DataModuleCount(7), 1568);
  EXPECT_EQ(clsQRCode::DataModuleCount(40), 29648);
}

TEST(SymbolMatrix, AlignmentPatternPositions) {
  clsQRCode qr;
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
  clsQRCode qr;
  for (int v : {1, 7, 40}) {
    const auto m = Functions(qr, v);
    const int n = clsQRCode::SymbolSize(v);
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

TEST(SymbolMatrix, Masks) {
  // Each mask's condition, with i the row and j the column.
  const auto expected = [](int mask, int i, int j) {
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
  };
  for (int mask : {0, 1, 2, 3, 4, 5, 6, 7, -1, 8, 100}) {
    std::vector<std::uint8_t> m(21 * 21, 0);
    const int used = clsQRCode::ApplyMask(m.data(), 21, mask);
    EXPECT_EQ(used, mask >= 0 && mask <= 7 ? mask : 0);
    for (int i = 0; i < 21; ++i)
      for (int j = 0; j < 21; ++j) ASSERT_EQ(m[i * 21 + j], expected(used, i, j) ? 1 : 0);
  }
}

TEST(SymbolMatrix, FormatAndVersionWords) {
  auto format = [](int level, int mask) {
    const int d = ((level - 1) ^ 1) * 8 + mask;
    return (d * 1024 + clsQRCode::BchRemainder(d, 0x537, 0x400, 10)) ^ 0x5412;
  };
  EXPECT_EQ(format(2, 0), 0b101010000010010);
  EXPECT_EQ(format(1, 0), 0b111011111000100);
  EXPECT_EQ(format(4, 7), 0b000100000111011);
  auto version = [](int v) { return v * 4096 + clsQRCode::BchRemainder(v, 0x1F25, 0x1000, 12); };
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
  const auto fn = Functions(qr, 2);
  for (const auto& [x, y] : remainder) {
    EXPECT_EQ(At(fn, 2, x, y), 0) << x << "," << y;
    EXPECT_EQ(s->Module(x, y), y % 2 == 0 ? 1 : 0) << x << "," << y;
  }
  EXPECT_NE(At(fn, 2, 0, 17), 0);  // the bottom-left finder ends the run
}

}  // namespace
