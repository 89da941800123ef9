#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clsQRCode.h"

namespace {

using Seg = clsQRCode::Segment;
constexpr int B = clsQRCode::kByte, N = clsQRCode::kNumeric, A = clsQRCode::kAlphanumeric,
              K = clsQRCode::kKanji;

const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

std::string Repeat(const std::string& unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

std::string BitString(const std::vector<std::uint8_t>& bits, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>('0' + bits[i]);
  return s;
}

struct Case {
  const char* name;
  std::string bytes;
  int version;
  int bits;                   // terminator included
  std::vector<Seg> segments;  // mode, first byte, characters
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"empty", "", 1, 4, {}},
      {"work order number", "0308001000032", 1, 62, {{N, 0, 13}}},
      {"HELLO WORLD", "HELLO WORLD", 1, 78, {{A, 0, 11}}},
      {"lower case is bytes", "hello", 1, 56, {{B, 0, 5}}},
      {"tie goes to byte", "a111", 1, 48, {{B, 0, 4}}},
      {"digit and letter", "1A", 1, 28, {{A, 0, 2}}},
      {"two digits", "12", 1, 25, {{N, 0, 2}}},
      {"one digit, class 3", "1", 27, 26, {{N, 0, 1}}},
      {"byte then digits", "a12345", 1, 55, {{B, 0, 1}, {N, 1, 5}}},
      {"256 bytes, class 1", std::string(256, 'a'), 1, 2076, {{B, 0, 255}, {B, 255, 1}}},
      {"256 bytes, class 2", std::string(256, 'a'), 10, 2072, {{B, 0, 256}}},
      {"1024 digits, class 1", std::string(1024, '1'), 1, 3446, {{N, 0, 1023}, {N, 1023, 1}}},
      {"512 Kanji bytes", Repeat("\x88\x9F", 256), 1, 3356, {{K, 0, 255}, {K, 510, 1}}},
      {"two Kanji", "\x88\x9F\x88\x9F", 1, 42, {{K, 0, 2}}},
      {"largest Kanji value", "\xEB\xBF", 1, 29, {{K, 0, 1}}},
      {"EB C0 is no Kanji", "\xEB\xC0", 1, 32, {{B, 0, 2}}},
      {"UTF-8 Chinese as Kanji",
       "\xE6\x89\x8D\xE8\x83\xBD\xE7\x94\x9F\xE6\x88\x90",
       1,
       94,
       {{K, 0, 6}}},
      {"digits inside text",
       "ABC-0308001000032000000123",
       1,
       0,
       {}},  // checked for consistency only
  };
  return cases;
}

TEST(DataSegmentation, BitCountsAndSegments) {
  clsQRCode qr;
  for (const Case& c : Cases()) {
    const int n = static_cast<int>(c.bytes.size());
    const int measured = qr.BuildDataBits(nullptr, Bytes(c.bytes), n, c.version, true);
    std::vector<std::uint8_t> bits(clsQRCode::kBitBufferSize, 7);
    const int written = qr.BuildDataBits(bits.data(), Bytes(c.bytes), n, c.version, false);
    EXPECT_EQ(written, measured) << c.name;
    EXPECT_EQ(bits[written], 7) << c.name << ": nothing written past the stream";
    for (int i = 0; i < written; ++i) ASSERT_LE(bits[i], 1) << c.name << " bit " << i;
    if (c.bits == 0) continue;
    EXPECT_EQ(measured, c.bits) << c.name;
    const auto segments = clsQRCode::PlanSegments(Bytes(c.bytes), n, c.version);
    ASSERT_EQ(segments.size(), c.segments.size()) << c.name;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(segments[i].mode, c.segments[i].mode) << c.name << " segment " << i;
      EXPECT_EQ(segments[i].start, c.segments[i].start) << c.name << " segment " << i;
      EXPECT_EQ(segments[i].count, c.segments[i].count) << c.name << " segment " << i;
    }
  }
}

TEST(DataSegmentation, WrittenStreams) {
  clsQRCode qr;
  struct Stream {
    std::string bytes;
    std::string bits;
  };
  const Stream streams[] = {
      {"", "0000"},
      {"0308001000032",
       "0001"
       "0000001101"
       "0000011110"
       "1100100000"
       "0001100100"
       "0000000011"
       "0010"
       "0000"},
      {"12",
       "0001"
       "0000000010"
       "0001100"
       "0000"},
      // Kanji 88 9F = (0x88 - 0x81) * 0xC0 + (0x9F - 0x40) = 1439.
      {"\x88\x9F\x88\x9F",
       "1000"
       "00000010"
       "0010110011111"
       "0010110011111"
       "0000"},
      {"\x81\xFF",
       "1000"
       "00000001"
       "0000010111111"
       "0000"},
      {"AC-42",
       "0010"
       "000000101"
       "00111001110"
       "11100111001"
       "000010"
       "0000"},
  };
  for (const Stream& s : streams) {
    std::vector<std::uint8_t> bits(clsQRCode::kBitBufferSize);
    const int n = static_cast<int>(s.bytes.size());
    const int count = qr.BuildDataBits(bits.data(), Bytes(s.bytes), n, 1, false);
    EXPECT_EQ(BitString(bits, count), s.bits) << s.bytes;
  }
}

TEST(DataSegmentation, EmptyInputWritesTheTerminatorEvenWhenMeasuring) {
  clsQRCode qr;
  std::vector<std::uint8_t> bits(8, 1);
  EXPECT_EQ(qr.BuildDataBits(bits.data(), Bytes("x"), 0, 1, true), 4);
  EXPECT_EQ(BitString(bits, 8), "00001111");
  EXPECT_EQ(qr.BuildDataBits(nullptr, Bytes("x"), -5, 40, true), 4);
}

TEST(DataSegmentation, ForwardPassOverA12345) {
  // Each row: byte, numeric, alphanumeric state as predecessor, cost, run.
  const int expected[6][3][3] = {
      {{-1, 20, 1}, {0, clsQRCode::kImpossibleCost, 0}, {0, clsQRCode::kImpossibleCost, 0}},
      {{0, 28, 2}, {0, 38, 1}, {0, 39, 1}},
      {{0, 36, 3}, {1, 41, 2}, {2, 44, 2}},
      {{0, 44, 4}, {1, 44, 3}, {2, 50, 3}},
      {{0, 52, 5}, {1, 48, 4}, {2, 55, 4}},
      {{0, 60, 6}, {1, 51, 5}, {2, 61, 5}},
  };
  const auto table = clsQRCode::ForwardPass(Bytes("a12345"), 6, 1);
  ASSERT_EQ(table.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    for (int m = 0; m < 3; ++m) {
      EXPECT_EQ(table[i][m].predecessor, expected[i][m][0]) << i << "," << m;
      EXPECT_EQ(table[i][m].cost, expected[i][m][1]) << i << "," << m;
      EXPECT_EQ(table[i][m].run, expected[i][m][2]) << i << "," << m;
    }
    EXPECT_EQ(table[i][3].cost, clsQRCode::kImpossibleCost) << i;
  }
}

TEST(DataSegmentation, OverlappingKanjiPairsAllCount) {
  const auto table = clsQRCode::ForwardPass(Bytes("\x88\x9F\x88\x9F"), 4, 1);
  for (int i = 1; i < 4; ++i) EXPECT_LT(table[i][K].cost, clsQRCode::kImpossibleCost) << i;
}

TEST(DataSegmentation, CharacterTests) {
  const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  for (int b = 0; b < 256; ++b) {
    const auto pos = alnum.find(static_cast<char>(b));
    const int expectedClass = pos == std::string::npos ? 0 : (pos < 10 ? 1 : 2);
    EXPECT_EQ(clsQRCode::CharClass(static_cast<std::uint8_t>(b)), expectedClass) << b;
    EXPECT_EQ(clsQRCode::AlphanumericValue(static_cast<std::uint8_t>(b)),
              pos == std::string::npos ? 0 : static_cast<int>(pos))
        << b;
  }
  struct Pair {
    int lead, trail;
    bool kanji;
  };
  const Pair pairs[] = {{0x81, 0x40, true},  {0x81, 0x3F, false}, {0x81, 0xFF, true},
                        {0x9F, 0x7F, true},  {0xA0, 0x40, false}, {0xDF, 0x80, false},
                        {0xE0, 0x40, true},  {0xEA, 0xFF, true},  {0xEB, 0xBF, true},
                        {0xEB, 0xC0, false}, {0xEC, 0x40, false}, {0x80, 0x80, false}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(clsQRCode::IsKanjiPair(static_cast<std::uint8_t>(p.lead),
                                     static_cast<std::uint8_t>(p.trail)),
              p.kanji)
        << std::hex << p.lead << " " << p.trail;
  }
}

TEST(DataSegmentation, MeasureIsTheSameWithinAVersionClass) {
  clsQRCode qr;
  const std::string text = "工作单号-[后坛]03080010000320000001 Line ABC 12345678\r\n";
  const int n = static_cast<int>(text.size());
  for (int cls : {0, 1, 2}) {
    const int first[] = {1, 10, 27};
    const int last[] = {9, 26, 40};
    const int expected = qr.BuildDataBits(nullptr, Bytes(text), n, first[cls], true);
    for (int v = first[cls]; v <= last[cls]; ++v) {
      EXPECT_EQ(qr.BuildDataBits(nullptr, Bytes(text), n, v, true), expected) << v;
    }
  }
}

}  // namespace
