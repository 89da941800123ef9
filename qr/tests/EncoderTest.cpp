// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "IsoCapacity.h"
#include "ZxingRead.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

// Runs the QR encoder on small and limiting inputs and compares its codewords, versions and
// capacities with known values. The tests pass text through Symbol, whose byte pointer comes from
// Bytes and lives only as long as the string, and cut codewords out with Slice. ExpectBlocks
// undoes the interleaving and checks each block through the finite field, so error correction is
// tested without a second encoder. Each test builds its own encoder object.
const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

// The length goes in separately, so text may hold any byte, zero included. Version 0 lets the
// encoder pick the version, level 2 is M, and mask -1 lies outside the range 0 to 7.
std::optional<clsQRCode::Symbol> Symbol(clsQRCode& qr, const std::string& text, int version = 0,
                                        int level = 2, int mask = -1) {
  return qr.EncodeSymbol(Bytes(text), static_cast<int>(text.size()), version, level, mask);
}

// Widening to int lets the result compare with a vector<int> literal and print as numbers. The
// caller keeps from + count within v.size().
std::vector<int> Slice(const std::vector<std::uint8_t>& v, int from, int count) {
  return std::vector<int>(v.begin() + from, v.begin() + from + count);
}

TEST(Encoder, TheWorkOrderNumberInVersionOneM) {
  clsQRCode qr;
  const auto s = Symbol(qr, "0308001000032");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->version, 1);
  // 4 mode bits, 10 count bits, four groups of three digits at 10 bits and one last digit at 4
  // make 58; the 4 terminator bits bring 62. Two zero bits then complete the eighth codeword,
  // 0x80, and pads fill the other eight.
  EXPECT_EQ(s->dataBits, 62);
  EXPECT_EQ(Slice(s->codewords, 0, 16),
            (std::vector<int>{0x10, 0x34, 0x1E, 0xC8, 0x06, 0x40, 0x0C, 0x80, 0xEC, 0x11, 0xEC,
                              0x11, 0xEC, 0x11, 0xEC, 0x11}));
  EXPECT_EQ(Slice(s->codewords, 16, 10),
            (std::vector<int>{0x8F, 0x8D, 0x5C, 0x31, 0xEC, 0x4F, 0x1F, 0x20, 0x6C, 0xA7}));
}

TEST(Encoder, EmptyMessage) {
  clsQRCode qr;
  const auto s = Symbol(qr, "");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->version, 1);
  // No segment is written, so there is just the 4-bit terminator; zero bits fill up its codeword
  // and 15 pads follow.
  EXPECT_EQ(s->dataBits, 4);
  std::vector<int> expected = {0x00};
  for (int i = 0; i < 15; ++i) expected.push_back(i % 2 == 0 ? 0xEC : 0x11);
  EXPECT_EQ(Slice(s->codewords, 0, 16), expected);
  EXPECT_EQ(s->codewords.size(), 26u);
}

TEST(Encoder, VersionFunctionsAndCapacities) {
  clsQRCode qr;
  EXPECT_EQ(clsQRCode::CodewordCount(1), 26);
  EXPECT_EQ(clsQRCode::CodewordCount(40), 3706);
  const int v1[] = {19, 16, 13, 9}, v40[] = {2956, 2334, 1666, 1276};
  for (int level = 1; level <= 4; ++level) {
    EXPECT_EQ(qr.DataCapacity(1, level), v1[level - 1]);
    EXPECT_EQ(qr.DataCapacity(40, level), v40[level - 1]);
  }
  // BlockCount and EcCodewords take the level first, DataCapacity the version first; swapped
  // arguments would still compile.
  EXPECT_EQ(qr.BlockCount(3, 5), 4);
  EXPECT_EQ(qr.EcCodewords(4, 5), 22);
  EXPECT_EQ(qr.AlignSpacing(1), 255);
  EXPECT_EQ(qr.BitWeight(17), 131072);
  // Every block of every symbol fits the 256-entry block buffer.
  for (int v = 1; v <= 40; ++v)
    for (int level = 1; level <= 4; ++level) {
      const int b = qr.BlockCount(level, v);
      // The first term rounds up to the longest block's data. For 27-L, 1468 codewords in 12
      // blocks give 123, and 30 for error correction make 153, the bound below.
      const int longest = (qr.DataCapacity(v, level) + b - 1) / b + qr.EcCodewords(level, v);
      EXPECT_LE(longest, 153) << v << " " << level;
    }
}

// Splits interleaved codewords back into blocks of the given data lengths and
// checks that each block is a valid Reed-Solomon codeword (zero syndromes).
void ExpectBlocks(const clsQRCode::Symbol& s, const std::vector<int>& dataLengths, int ec) {
  clsFiniteField f;
  f.Init(256, 285, 2);
  const int blocks = static_cast<int>(dataLengths.size());
  int capacity = 0;
  for (int l : dataLengths) capacity += l;
  std::vector<std::vector<int>> data(blocks);
  int p = 0;
  // Codewords were taken one per block in turn. With lengths 15, 15, 16, 16, rounds 0 to 14 fill
  // four blocks and round 15 only the last two.
  for (int k = 0; p < capacity; ++k)
    for (int j = 0; j < blocks; ++j)
      if (k < dataLengths[j]) data[j].push_back(s.codewords[p++]);
  ASSERT_EQ(static_cast<int>(s.codewords.size()), capacity + blocks * ec);
  for (int j = 0; j < blocks; ++j) {
    std::vector<int> cw = data[j];
    // Blocks share one error correction length, so no round is short and codeword e of block j has
    // a fixed place.
    for (int e = 0; e < ec; ++e) cw.push_back(s.codewords[capacity + e * blocks + j]);
    for (int root = 0; root < ec; ++root) {
      int value = 0;
      // Horner's rule evaluates the block as a polynomial, first codeword highest, at the
      // generator's root 2^root; a valid block gives 0 at each.
      for (int c : cw) value = f.Add(f.Multiply(value, f.Exp(root)), c);
      EXPECT_EQ(value, 0) << "block " << j << " root " << root;
    }
  }
}

// The capacities derived from the stored block tables are the standard's
// (ISO/IEC 18004, Table 7, typed in on its own in the test support).
TEST(Encoder, DataCapacitiesAreTheStandards) {
  clsQRCode qr;
  for (int v = 1; v <= 40; ++v) {
    for (int level = 1; level <= 4; ++level) {
      EXPECT_EQ(qr.DataCapacity(v, level), testing::StandardDataCodewords(v, level))
          << "version " << v << " level " << level;
    }
  }
}

TEST(Encoder, SpanOverloadEncodesTheSameSymbol) {
  clsQRCode qr;
  const std::string text = "工作单号-03080010000320000001";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const auto fromSpan = qr.Encode(std::span<const std::uint8_t>(bytes), 0, 3, 5);
  const auto fromPointer = qr.Encode(bytes.data(), static_cast<int>(bytes.size()), 0, 3, 5);
  ASSERT_TRUE(fromSpan && fromPointer);
  EXPECT_EQ(fromSpan->Pixels(), fromPointer->Pixels());
  EXPECT_EQ(testing::ReadQrBytes(*fromSpan), text);
  EXPECT_TRUE(qr.Encode(std::span<const std::uint8_t>(), 0, 2, -1));  // the empty message
}

TEST(Encoder, BlockStructures) {
  clsQRCode qr;
  const std::string text(40, 'x');
  const auto q5 = Symbol(qr, text, 5, 3);
  ASSERT_TRUE(q5);
  ExpectBlocks(*q5, {15, 15, 16, 16}, 18);

  const auto h40 = Symbol(qr, text, 40, 4);
  ASSERT_TRUE(h40);
  // 20 x 15 + 61 x 16 = 1276, the 40-H capacity; the shorter blocks come first.
  std::vector<int> lengths(20, 15);
  lengths.resize(81, 16);
  ExpectBlocks(*h40, lengths, 30);

  const auto m2 = Symbol(qr, "", 2, 1);  // C = 34, one block
  ASSERT_TRUE(m2);
  ExpectBlocks(*m2, {34}, 10);
  const auto m6 = Symbol(qr, "", 6, 2);  // C = 108 = 4 x 27: no short blocks
  ASSERT_TRUE(m6);
  ExpectBlocks(*m6, {27, 27, 27, 27}, 16);
}

TEST(Encoder, CapacityBoundaries) {
  clsQRCode qr;
  // 34 digits are exactly 128 data bits: 1-M holds them with no terminator.
  const std::string digits34(34, '7');
  const auto exact = Symbol(qr, digits34);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->version, 1);
  // dataBits counts all four terminator bits even where they do not fit: 4 + 10 + 11 x 10 + 4 is
  // 128, reported as 132.
  EXPECT_EQ(exact->dataBits - 4, 128);
  EXPECT_NE(exact->codewords[15], 0xEC);
  const std::string digits35(35, '7');
  EXPECT_EQ(Symbol(qr, digits35)->version, 2);
  EXPECT_FALSE(Symbol(qr, digits35, 1));
  EXPECT_TRUE(Symbol(qr, digits34, 1));

  // 41 digits in 1-L: 151 data bits of 152, so one terminator bit fits.
  const auto cut = Symbol(qr, std::string(41, '0'), 1, 1);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->dataBits, 155);
  EXPECT_EQ(cut->codewords[18] & 0x01, 0);  // that bit is 0, no pad follows

  // "hello" ends on a codeword boundary: the first pad codeword follows at once.
  const auto hello = Symbol(qr, "hello");
  EXPECT_EQ(hello->dataBits, 56);
  EXPECT_EQ(Slice(hello->codewords, 0, 9),
            (std::vector<int>{0x40, 0x56, 0x86, 0x56, 0xC6, 0xC6, 0xF0, 0xEC, 0x11}));
}

TEST(Encoder, VersionClassStep) {
  clsQRCode qr;
  EXPECT_EQ(Symbol(qr, std::string(180, 'x'))->version, 9);
  EXPECT_EQ(Symbol(qr, std::string(181, 'x'))->version, 10);
  // 214 bytes would fit 10-M with an 8-bit count but not with the 16-bit
  // count that versions 10 and up use: the class is measured again.
  EXPECT_EQ(Symbol(qr, std::string(213, 'x'))->version, 10);
  EXPECT_EQ(Symbol(qr, std::string(214, 'x'))->version, 11);
  // 111 Kanji pairs fill 9-M to within 8 bits (4 + 8 + 13 * 111 of 1456):
  // the lower bound that lets a class be skipped unmeasured must not pass
  // the capacity of the first class here, where the stream fits it.
  std::string kanji;
  for (int k = 0; k < 112; ++k) kanji += "\x88\xA0";
  EXPECT_EQ(Symbol(qr, kanji.substr(0, 222))->version, 9);
  EXPECT_EQ(Symbol(qr, kanji)->version, 10);
}

TEST(Encoder, LargestMessages) {
  clsQRCode qr;
  // 4 + 14 + 2363 x 10 = 23648 bits fill the 2956 codewords of 40-L exactly.
  EXPECT_EQ(Symbol(qr, std::string(7089, '9'), 0, 1)->version, 40);
  EXPECT_FALSE(Symbol(qr, std::string(7090, '9'), 0, 1));
  EXPECT_EQ(Symbol(qr, std::string(2953, 'x'), 0, 1)->version, 40);
  EXPECT_FALSE(Symbol(qr, std::string(2954, 'x'), 0, 1));
  EXPECT_EQ(Symbol(qr, std::string(1273, 'x'), 0, 4)->version, 40);
  EXPECT_FALSE(Symbol(qr, std::string(1274, 'x'), 40, 4));
  EXPECT_FALSE(Symbol(qr, std::string(1 << 20, 'x')));
}

TEST(Encoder, OutOfRangeArguments) {
  clsQRCode qr;
  const std::string text = "HELLO 123";
  const auto reference = Symbol(qr, text, 0, 2, 0);
  ASSERT_TRUE(reference);
  // A version above 40 acts like 0 and an unknown level like 2; a negative version is refused
  // further down.
  for (int version : {41, 1000})
    EXPECT_EQ(Symbol(qr, text, version, 2, 0)->matrix, reference->matrix);
  for (int level : {0, 5, -3}) EXPECT_EQ(Symbol(qr, text, 0, level, 0)->matrix, reference->matrix);
  for (int mask : {-1, 8, 100}) {
    const auto s = Symbol(qr, text, 0, 2, mask);
    EXPECT_EQ(s->matrix, reference->matrix);
    EXPECT_EQ(s->mask, 0);
  }
  EXPECT_FALSE(Symbol(qr, text, -1));
  EXPECT_EQ(qr.Encode(Bytes(text), 9, -1, 2, 0), nullptr);
  EXPECT_EQ(Symbol(qr, "", 0)->version, 1);
  EXPECT_EQ(qr.EncodeSymbol(Bytes(text), -7, 0, 2, 0)->dataBits, 4);  // negative length is empty
  EXPECT_EQ(qr.EncodeSymbol(nullptr, 5, 0, 2, 0)->dataBits, 4);
}

TEST(Encoder, RepeatedCallsAreIndependent) {
  clsQRCode qr;
  const auto first = Symbol(qr, "0308001000032", 0, 4, 3);
  Symbol(qr, std::string(2000, 'q'), 0, 1, 5);  // different blocks and generator
  EXPECT_EQ(Symbol(qr, "0308001000032", 0, 4, 3)->matrix, first->matrix);
}

}  // namespace
}  // namespace kestrune
