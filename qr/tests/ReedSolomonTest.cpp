// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "clsReedSolomon.h"

namespace kestrune {
namespace {

std::shared_ptr<clsFiniteField> QrField() {
  auto f = std::make_shared<clsFiniteField>();
  f->Init(256, 285, 2);
  return f;
}

// The codeword polynomial (data then EC, as the block holds it) evaluated at
// x: zero at every root of the generator for a valid codeword.
int Evaluate(const clsFiniteField& f, const std::vector<int>& block, int x) {
  int value = 0;
  for (int j = static_cast<int>(block.size()) - 1; j >= 0; --j) {
    value = f.Add(f.Multiply(value, x), block[j]);
  }
  return value;
}

TEST(ReedSolomon, SevenCodewordGenerator) {
  const auto field = QrField();
  clsReedSolomon rs;
  ASSERT_TRUE(rs.Setup(19, 7, field, 0, 0));
  EXPECT_EQ(rs.PrimitiveElement(), 2);
  const int exponents[] = {21, 102, 238, 149, 146, 229, 87, 0};
  for (int j = 0; j <= 7; ++j) EXPECT_EQ(rs.GeneratorCoefficient(j), field->Exp(exponents[j])) << j;
  EXPECT_EQ(rs.GeneratorCoefficient(8), 0);
}

TEST(ReedSolomon, StandardExampleOneM) {
  // ISO/IEC 18004 worked example: 01234567 in a 1-M symbol.
  const int data[] = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                      0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  const int expected[] = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
  clsReedSolomon rs;
  ASSERT_TRUE(rs.Setup(16, 10, QrField(), 0, 0));
  std::vector<int> block(256, -1);
  for (int k = 0; k < 16; ++k) block[10 + 15 - k] = data[k];
  rs.EncodeBlock(block.data());
  for (int e = 0; e < 10; ++e) EXPECT_EQ(block[9 - e], expected[e]) << e;
  for (int k = 0; k < 16; ++k) EXPECT_EQ(block[10 + 15 - k], data[k]);  // input untouched
  EXPECT_EQ(block[26], -1);  // nothing beyond k + e written
}

TEST(ReedSolomon, CodewordsVanishAtEveryRoot) {
  // Independent of the division: a valid codeword is zero at c^d .. c^(d+e-1).
  struct Case {
    int q, poly, c, d, k, e;
  };
  const Case cases[] = {{256, 285, 0, 0, 119, 30},
                        {256, 285, 0, 0, 15, 30},
                        {256, 285, 3, 5, 40, 12},
                        {929, 0, 0, 1, 100, 16},
                        {7, 0, 0, 0, 4, 2}};
  std::mt19937 rng(1);
  for (const Case& c : cases) {
    auto field = std::make_shared<clsFiniteField>();
    ASSERT_TRUE(field->Init(c.q, c.poly, 0));
    clsReedSolomon rs;
    ASSERT_TRUE(rs.Setup(c.k, c.e, field, c.c, c.d));
    std::vector<int> block(c.k + c.e);
    for (int j = c.e; j < c.k + c.e; ++j) block[j] = static_cast<int>(rng() % c.q);
    rs.EncodeBlock(block.data());
    const int root = rs.PrimitiveElement();
    for (int i = 0; i < c.e; ++i) {
      int x = 1;
      for (int p = 0; p < c.d + i; ++p) x = field->Multiply(x, root);
      EXPECT_EQ(Evaluate(*field, block, x), 0) << "q " << c.q << " root " << i;
    }
  }
}

// The EC lengths of QR symbols take the division by a product table, its
// rows one to four words long: every such length, with short and longer data,
// still gives valid codewords.
TEST(ReedSolomon, EveryQrEcLengthAndDataLengthGivesCodewords) {
  const auto field = QrField();
  std::mt19937 rng(18004);
  for (int e : {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30}) {
    for (int k = 1; k <= 9; ++k) {
      clsReedSolomon rs;
      ASSERT_TRUE(rs.Setup(k, e, field, 0, 0));
      std::vector<int> block(k + e);
      for (int j = e; j < k + e; ++j) block[j] = static_cast<int>(rng() % 256);
      rs.EncodeBlock(block.data());
      int x = 1;
      for (int i = 0; i < e; ++i, x = field->Multiply(x, 2)) {
        ASSERT_EQ(Evaluate(*field, block, x), 0) << "e " << e << ", k " << k << ", root " << i;
      }
    }
  }
}

// The byte form: data in the order sent, the EC codewords in the order sent,
// a block of fewer data codewords than set up for; the codeword it makes
// vanishes at every root.  EC lengths with a product table and without.
TEST(ReedSolomon, BytesInTheOrderSentGiveCodewords) {
  const auto field = QrField();
  std::mt19937 rng(2029);
  for (int e : {5, 7, 16, 17, 28, 30, 33}) {
    for (int k : {1, 2, 15, 16}) {
      clsReedSolomon rs;
      ASSERT_TRUE(rs.Setup(k, e, field, 0, 0));
      for (int count : {k, k - 1}) {
        if (count < 1) continue;
        std::vector<std::uint8_t> data(static_cast<std::size_t>(count));
        for (auto& d : data) d = static_cast<std::uint8_t>(rng() % 256);
        std::vector<std::uint8_t> ec(static_cast<std::size_t>(e), 0xA5);
        rs.EncodeBytes(data.data(), count, ec.data());
        // As coefficients: the first byte sent is the highest power.
        std::vector<int> codeword(static_cast<std::size_t>(count + e));
        for (int j = 0; j < e; ++j)
          codeword[static_cast<std::size_t>(e - 1 - j)] = ec[static_cast<std::size_t>(j)];
        for (int j = 0; j < count; ++j) {
          codeword[static_cast<std::size_t>(e + count - 1 - j)] = data[static_cast<std::size_t>(j)];
        }
        int x = 1;
        for (int i = 0; i < e; ++i, x = field->Multiply(x, 2)) {
          ASSERT_EQ(Evaluate(*field, codeword, x), 0)
              << "e " << e << ", k " << k << ", count " << count << ", root " << i;
        }
      }
    }
  }
}

// Several blocks at once give each block's own codewords, however many
// there are (the division takes them four at a time).
TEST(ReedSolomon, BlocksAtOnceAreEachBlockAlone) {
  const auto field = QrField();
  std::mt19937 rng(4929);
  for (int e : {7, 28, 33}) {
    clsReedSolomon rs;
    ASSERT_TRUE(rs.Setup(12, e, field, 0, 0));
    for (int blocks = 1; blocks <= 9; ++blocks) {
      std::vector<std::uint8_t> data(static_cast<std::size_t>(12 * blocks));
      for (auto& d : data) d = static_cast<std::uint8_t>(rng() % 256);
      std::vector<std::uint8_t> together(static_cast<std::size_t>(e * blocks));
      rs.EncodeBlocks(data.data(), blocks, 12, together.data());
      for (int b = 0; b < blocks; ++b) {
        std::vector<std::uint8_t> alone(static_cast<std::size_t>(e));
        rs.EncodeBytes(&data[static_cast<std::size_t>(12 * b)], 12, alone.data());
        EXPECT_TRUE(std::equal(alone.begin(), alone.end(), together.begin() + e * b))
            << "e " << e << ", " << blocks << " blocks, block " << b;
      }
    }
  }
}

TEST(ReedSolomon, LeadingZeroAndAllZeroBlocks) {
  const auto field = QrField();
  clsReedSolomon rs;
  ASSERT_TRUE(rs.Setup(16, 28, field, 0, 0));
  std::vector<int> longBlock(44), shortBlock(44);
  for (int k = 0; k < 15; ++k) longBlock[28 + 14 - k] = shortBlock[28 + 14 - k] = 17 * k + 3;
  longBlock[43] = 0;  // a short block is a long one with a zero leading coefficient
  shortBlock.resize(43);
  clsReedSolomon shortRs;
  ASSERT_TRUE(shortRs.Setup(15, 28, field, 0, 0));
  rs.EncodeBlock(longBlock.data());
  shortRs.EncodeBlock(shortBlock.data());
  for (int j = 0; j < 28; ++j) EXPECT_EQ(longBlock[j], shortBlock[j]) << j;

  std::vector<int> zeros(44, 0);
  rs.EncodeBlock(zeros.data());
  for (int v : zeros) EXPECT_EQ(v, 0);
}

TEST(ReedSolomon, SetupRefusals) {
  const auto field = QrField();
  clsReedSolomon rs;
  EXPECT_FALSE(rs.Setup(10, 5, nullptr, 0, 0));  // no field at all yet
  EXPECT_TRUE(rs.Setup(999, 25, field, 0, 0));
  EXPECT_FALSE(rs.Setup(1000, 25, field, 0, 0));
  EXPECT_FALSE(rs.Setup(0, 5, field, 0, 0));
  EXPECT_FALSE(rs.Setup(5, 0, field, 0, 0));
  EXPECT_FALSE(rs.Setup(5, 5, field, 0, -1));
  EXPECT_EQ(rs.DataLength(), 999);  // refusals change nothing
  EXPECT_EQ(rs.EcLength(), 25);
  EXPECT_TRUE(rs.Setup(5, 5, nullptr, 0, 0));  // the stored field serves

  auto unset = std::make_shared<clsFiniteField>();
  clsReedSolomon other;
  EXPECT_FALSE(other.Setup(5, 5, unset, 0, 0));  // no primitive element anywhere
  EXPECT_EQ(other.Field(), unset);               // the given field stays stored

  std::vector<int> block(10, 9);
  other.EncodeBlock(block.data());  // without a Setup nothing changes
  for (int v : block) EXPECT_EQ(v, 9);
}

// Setup clears the generator only up to the longer of the old and the new
// degree: everything above the new degree must still read 0.
TEST(ReedSolomon, AShorterSetupLeavesNoOldCoefficients) {
  const auto field = QrField();
  clsReedSolomon fresh;
  ASSERT_TRUE(fresh.Setup(19, 7, field, 0, 0));
  clsReedSolomon reused;
  ASSERT_TRUE(reused.Setup(100, 30, field, 0, 0));
  ASSERT_TRUE(reused.Setup(19, 7, field, 0, 0));
  for (int j = 0; j < clsReedSolomon::kMaxLength; ++j) {
    ASSERT_EQ(reused.GeneratorCoefficient(j), fresh.GeneratorCoefficient(j)) << j;
  }
  std::vector<int> a(26, 0), b(26, 0);
  for (int j = 7; j < 26; ++j) a[j] = b[j] = (j * 37) % 256;
  fresh.EncodeBlock(a.data());
  reused.EncodeBlock(b.data());
  EXPECT_EQ(a, b);
}

// A Setup with the degree, element and first root of the one before keeps its
// generator; a change of any of them or of the field builds it anew.
TEST(ReedSolomon, RepeatedSetupsGiveTheGeneratorOfAFreshOne) {
  const auto field = QrField();
  auto other = std::make_shared<clsFiniteField>();
  other->Init(256, 301, 2);  // x^8 + x^5 + x^3 + x^2 + 1, another GF(256)
  struct Step {
    std::shared_ptr<clsFiniteField> field;
    int k, e, c, d;
  };
  const Step steps[] = {{field, 16, 10, 0, 0}, {field, 15, 10, 0, 0}, {field, 15, 10, 0, 1},
                        {field, 15, 10, 3, 1}, {other, 15, 10, 3, 1}, {field, 15, 10, 3, 1},
                        {field, 20, 28, 2, 0}, {field, 20, 10, 2, 0}};
  clsReedSolomon reused;
  for (const Step& step : steps) {
    ASSERT_TRUE(reused.Setup(step.k, step.e, step.field, step.c, step.d));
    clsReedSolomon fresh;
    ASSERT_TRUE(fresh.Setup(step.k, step.e, step.field, step.c, step.d));
    for (int j = 0; j < clsReedSolomon::kMaxLength; ++j) {
      ASSERT_EQ(reused.GeneratorCoefficient(j), fresh.GeneratorCoefficient(j))
          << "e " << step.e << ", c " << step.c << ", d " << step.d << ": " << j;
    }
  }
  // The same field object set up anew as another field.
  auto changing = std::make_shared<clsFiniteField>();
  changing->Init(256, 285, 2);
  ASSERT_TRUE(reused.Setup(16, 10, changing, 2, 0));
  changing->Init(256, 301, 2);
  ASSERT_TRUE(reused.Setup(16, 10, changing, 2, 0));
  clsReedSolomon fresh;
  ASSERT_TRUE(fresh.Setup(16, 10, other, 2, 0));
  for (int j = 0; j < clsReedSolomon::kMaxLength; ++j) {
    ASSERT_EQ(reused.GeneratorCoefficient(j), fresh.GeneratorCoefficient(j)) << j;
  }
}

// A coder keeps a product table per EC length and rebuilds one only for a
// new field, element or first root: switching back and forth between lengths
// and fields, it gives the codewords of a fresh coder at every step.
TEST(ReedSolomon, SwitchingLengthsAndFieldsGivesTheCodewordsOfAFreshOne) {
  const auto field = QrField();
  auto other = std::make_shared<clsFiniteField>();
  other->Init(256, 301, 2);
  auto changing = std::make_shared<clsFiniteField>();
  changing->Init(256, 285, 2);
  struct Step {
    std::shared_ptr<clsFiniteField> field;
    int k, e, c, d;
    int reinit;  // set `changing` up anew with this polynomial first, 0 for not
  };
  const Step steps[] = {
      {field, 122, 30, 2, 0, 0},    {field, 19, 7, 2, 0, 0},     {field, 121, 30, 2, 0, 0},
      {field, 16, 10, 2, 0, 0},     {other, 16, 10, 2, 0, 0},    {field, 16, 10, 2, 0, 0},
      {field, 16, 10, 3, 0, 0},     {field, 16, 10, 3, 2, 0},    {field, 16, 10, 2, 0, 0},
      {field, 40, 12, 2, 0, 0},     {changing, 24, 26, 2, 0, 0}, {changing, 24, 26, 2, 0, 301},
      {changing, 116, 28, 2, 0, 0}, {field, 24, 26, 2, 0, 0}};
  std::mt19937 rng(18);
  clsReedSolomon reused;
  for (const Step& step : steps) {
    if (step.reinit != 0) changing->Init(256, step.reinit, 2);
    ASSERT_TRUE(reused.Setup(step.k, step.e, step.field, step.c, step.d));
    clsReedSolomon fresh;
    ASSERT_TRUE(fresh.Setup(step.k, step.e, step.field, step.c, step.d));
    std::vector<int> a(step.k + step.e);
    for (int j = step.e; j < step.k + step.e; ++j) a[j] = static_cast<int>(rng() % 256);
    std::vector<int> b = a;
    reused.EncodeBlock(a.data());
    fresh.EncodeBlock(b.data());
    ASSERT_EQ(a, b) << "e " << step.e << ", k " << step.k << ", c " << step.c << ", d " << step.d;
    int x = 1;
    for (int p = 0; p < step.d; ++p) x = step.field->Multiply(x, reused.PrimitiveElement());
    for (int i = 0; i < step.e; ++i, x = step.field->Multiply(x, reused.PrimitiveElement())) {
      ASSERT_EQ(Evaluate(*step.field, a, x), 0) << "e " << step.e << ", root " << i;
    }
  }
}

}  // namespace
}  // namespace kestrune
