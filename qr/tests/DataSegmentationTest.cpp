// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "BitBuffer.h"
#include "DataSegmentation.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

using Seg = DataSegmentation::Segment;
constexpr int B = DataSegmentation::kByte, N = DataSegmentation::kNumeric,
              A = DataSegmentation::kAlphanumeric, K = DataSegmentation::kKanji;

const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

int Measure(const std::string& text, int version) {
  DataSegmentation segmentation(Bytes(text), static_cast<int>(text.size()));
  return segmentation.Measure(version);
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
      // After a full byte segment a blank opens an alphanumeric segment one
      // bit cheaper than a byte segment, and the Kanji pairs after it keep
      // that bit.
      {"blank after a full byte segment, then Kanji",
       std::string(255, 'a') + " " + Repeat("\x88\x9F", 5),
       1,
       2152,
       {{B, 0, 255}, {A, 255, 1}, {K, 256, 5}}},
      {"blanks and digits among bytes", "one two 3 four5 six, 7-8", 1, 208, {{B, 0, 24}}},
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
  for (const Case& c : Cases()) {
    const int n = static_cast<int>(c.bytes.size());
    DataSegmentation segmentation(Bytes(c.bytes), n);
    const int measured = segmentation.Measure(c.version);
    std::vector<std::uint8_t> bits(BitBuffer::kSize, 7);
    const int written = segmentation.Write(bits.data());
    EXPECT_EQ(written, measured) << c.name;
    EXPECT_EQ(bits[written], 7) << c.name << ": nothing written past the stream";
    for (int i = 0; i < written; ++i) ASSERT_LE(bits[i], 1) << c.name << " bit " << i;
    // The encoder's entry point gives the same count and stream.
    clsQRCode qr;
    std::vector<std::uint8_t> again(BitBuffer::kSize, 7);
    EXPECT_EQ(qr.BuildDataBits(nullptr, Bytes(c.bytes), n, c.version, true), measured) << c.name;
    EXPECT_EQ(qr.BuildDataBits(again.data(), Bytes(c.bytes), n, c.version, false), written)
        << c.name;
    EXPECT_EQ(again, bits) << c.name;
    if (c.bits == 0) continue;
    EXPECT_EQ(measured, c.bits) << c.name;
    const auto segments = segmentation.Segments();
    ASSERT_EQ(segments.size(), c.segments.size()) << c.name;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(segments[i].mode, c.segments[i].mode) << c.name << " segment " << i;
      EXPECT_EQ(segments[i].start, c.segments[i].start) << c.name << " segment " << i;
      EXPECT_EQ(segments[i].count, c.segments[i].count) << c.name << " segment " << i;
    }
  }
}

TEST(DataSegmentation, WrittenStreams) {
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
    std::vector<std::uint8_t> bits(BitBuffer::kSize);
    const int n = static_cast<int>(s.bytes.size());
    DataSegmentation segmentation(Bytes(s.bytes), n);
    segmentation.Measure(1);
    const int count = segmentation.Write(bits.data());
    EXPECT_EQ(BitString(bits, count), s.bits) << s.bytes;
  }
}

TEST(DataSegmentation, EmptyInputWritesTheTerminatorEvenWhenMeasuring) {
  clsQRCode qr;
  std::vector<std::uint8_t> bits(8, 1);
  EXPECT_EQ(qr.BuildDataBits(bits.data(), Bytes("x"), 0, 1, true), 4);
  EXPECT_EQ(BitString(bits, 8), "00001111");
  EXPECT_EQ(qr.BuildDataBits(nullptr, Bytes("x"), -5, 40, true), 4);
  std::vector<std::uint8_t> untouched(8, 1);
  EXPECT_EQ(qr.BuildDataBits(untouched.data(), Bytes("x"), 1, 1, true), 24);
  EXPECT_EQ(BitString(untouched, 8), "11111111") << "measuring writes nothing";
}

// The worked forward pass over a12345 (class 1): the predecessor of every
// state, and the cheapest stream of every prefix (the lowest cost of its last
// row, plus the terminator).
TEST(DataSegmentation, ForwardPassOverA12345) {
  const int predecessors[6][4] = {
      {-1, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 2, 0}, {0, 1, 2, 0}, {0, 1, 2, 0}, {0, 1, 2, 0},
  };
  const int cheapest[6] = {20, 28, 36, 44, 48, 51};
  const std::string text = "a12345";  // the pass keeps a pointer to it
  DataSegmentation segmentation(Bytes(text), 6);
  EXPECT_EQ(segmentation.Measure(1), 55);
  for (int i = 0; i < 6; ++i) {
    const auto pred = segmentation.Predecessors(i);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(pred[m], predecessors[i][m]) << i << "," << m;
    EXPECT_EQ(Measure(text.substr(0, i + 1), 1), cheapest[i] + 4) << i;
  }
}

// In 88 9F 88 9F the pairs at positions 1, 2 and 3 all pass the test; the
// pass keeps the pair at 1 (it opens the stream) and continues it at 3.
TEST(DataSegmentation, OverlappingKanjiPairsAllCount) {
  const std::string text = "\x88\x9F\x88\x9F";
  DataSegmentation segmentation(Bytes(text), 4);
  EXPECT_EQ(segmentation.Measure(1), 42);
  EXPECT_EQ(segmentation.Predecessors(1)[K], -1);
  EXPECT_EQ(segmentation.Predecessors(3)[K], K);
}

TEST(DataSegmentation, CharacterTests) {
  const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  for (int b = 0; b < 256; ++b) {
    const auto pos = alnum.find(static_cast<char>(b));
    const int expectedClass = pos == std::string::npos ? 0 : (pos < 10 ? 1 : 2);
    EXPECT_EQ(DataSegmentation::CharClass(static_cast<std::uint8_t>(b)), expectedClass) << b;
    EXPECT_EQ(DataSegmentation::AlphanumericValue(static_cast<std::uint8_t>(b)),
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
    EXPECT_EQ(DataSegmentation::IsKanjiPair(static_cast<std::uint8_t>(p.lead),
                                            static_cast<std::uint8_t>(p.trail)),
              p.kanji)
        << std::hex << p.lead << " " << p.trail;
  }
}

TEST(DataSegmentation, MeasureIsTheSameWithinAVersionClass) {
  const std::string text = "工作单号-[后坛]03080010000320000001 Line ABC 12345678\r\n";
  for (int cls : {0, 1, 2}) {
    const int first[] = {1, 10, 27};
    const int last[] = {9, 26, 40};
    const int expected = Measure(text, first[cls]);
    for (int v = first[cls]; v <= last[cls]; ++v) EXPECT_EQ(Measure(text, v), expected) << v;
  }
}

// The truly shortest stream of a text, for texts too short to reach a
// segment's longest length, by a search that keeps one state per mode and
// position in the digit group or character pair (the four-state model keeps
// one per mode).  Version class 1; terminator excluded.
int ShortestStream(const std::string& text) {
  constexpr int kNone = 1 << 29;
  const int n = static_cast<int>(text.size());
  // States: 0 byte, 1-3 numeric with run % 3 = 1, 2, 0, 4-5 alphanumeric with
  // run % 2 = 1, 0, 6 Kanji.
  std::vector<std::array<int, 7>> best(static_cast<std::size_t>(n) + 1);
  for (auto& row : best) row.fill(kNone);
  auto cheapest = [&](int i) {
    return i == 0 ? 0 : *std::min_element(best[i].begin(), best[i].end());
  };
  auto relax = [&](int i, int state, int cost) { best[i][state] = std::min(best[i][state], cost); };
  for (int i = 1; i <= n; ++i) {
    const auto c = static_cast<std::uint8_t>(text[i - 1]);
    const int open = cheapest(i - 1);
    relax(i, 0, open + 4 + 8 + 8);
    if (i > 1) relax(i, 0, best[i - 1][0] + 8);
    if (DataSegmentation::CharClass(c) == 1) {
      relax(i, 1, open + 4 + 10 + 4);
      if (i > 1) {
        relax(i, 1, best[i - 1][3] + 4);  // a fourth, seventh ... digit
        relax(i, 2, best[i - 1][1] + 3);
        relax(i, 3, best[i - 1][2] + 3);
      }
    }
    if (DataSegmentation::CharClass(c) != 0) {
      relax(i, 4, open + 4 + 9 + 6);
      if (i > 1) {
        relax(i, 4, best[i - 1][5] + 6);
        relax(i, 5, best[i - 1][4] + 5);
      }
    }
    if (i >= 2 && DataSegmentation::IsKanjiPair(static_cast<std::uint8_t>(text[i - 2]), c)) {
      relax(i, 6, cheapest(i - 2) + 4 + 8 + 13);
      if (i > 2) relax(i, 6, best[i - 2][6] + 13);
    }
  }
  return cheapest(n);
}

// Where a text can be carried with alphanumeric characters right after a
// byte pair that passes the Kanji test, the alphanumeric state can be
// reached at the same cost by continuing its segment and by opening a new
// one after the Kanji pair.  The four-state model keeps the continuing one
// (the lower mode index), although the new segment's fresh character pair
// can save a bit later.  Each such place can cost one bit; nothing else can.
int KanjiThenAlphanumericPlaces(const std::string& text) {
  int places = 0;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    places += DataSegmentation::IsKanjiPair(static_cast<std::uint8_t>(text[i - 1]),
                                            static_cast<std::uint8_t>(text[i])) &&
              DataSegmentation::CharClass(static_cast<std::uint8_t>(text[i + 1])) != 0;
  }
  return places;
}

// The model's stream is never shorter than the true shortest (it is a
// stream), and longer by at most one bit per place where that tie can
// arise.  Random runs of digits, letters, signs, lower case and Kanji lead
// and trail bytes, which make such ties come up.
TEST(DataSegmentation, StreamIsTheShortestOrABitPerKanjiTieLonger) {
  const std::string pieces[] = {"0", "1", "A", "Z", " ", "a", "\x88", "\x9F", "\x88\x9F"};
  std::mt19937 rng(744);
  int longer = 0;
  const int kTexts = 40000;
  for (int t = 0; t < kTexts; ++t) {
    std::string text;
    // Runs of one piece, up to 6 long, so that the runs that make states tie
    // come up; at most 200 bytes, short of any segment's longest length.
    const int parts = 1 + static_cast<int>(rng() % 30);
    for (int k = 0; k < parts; ++k) {
      const std::string& piece = pieces[rng() % std::size(pieces)];
      for (int r = 1 + static_cast<int>(rng() % 6); r > 0; --r) text += piece;
    }
    if (text.size() > 200) text.resize(200);
    const int n = static_cast<int>(text.size());
    DataSegmentation segmentation(Bytes(text), n);
    const int model = segmentation.Measure(1) - 4;
    const int shortest = ShortestStream(text);
    ASSERT_GE(model, shortest) << ::testing::PrintToString(text);
    ASSERT_LE(model - shortest, KanjiThenAlphanumericPlaces(text))
        << ::testing::PrintToString(text);
    longer += model > shortest;
    std::vector<std::uint8_t> bits(BitBuffer::kSize);
    ASSERT_EQ(segmentation.Write(bits.data()), model + 4);
  }
  // The ties do come up, so the two searches are really different.
  EXPECT_GT(longer, 0);
}

// The encoder skips a version class whose capacity is below this bound, so
// it must never exceed a real stream: checked against the bound worked out
// byte by byte and against the measured streams, on texts with long digit
// runs broken by letters, bytes and Kanji pairs (trail bytes of every kind).
TEST(DataSegmentation, LeastDataBitsIsTheBoundOfItsContract) {
  const std::string pieces[] = {"0123456789",
                                "7",
                                "A",
                                "a",
                                "\x88\x9F",
                                "\x81",
                                "\x88"
                                "a",
                                "\x88Z",
                                "\xEB\xC0",
                                "\xE0\xFF"};
  std::mt19937 rng(2026);
  for (int t = 0; t < 300; ++t) {
    std::string text;
    const int parts = 1 + static_cast<int>(rng() % 12);
    for (int k = 0; k < parts; ++k) {
      const std::string& piece = pieces[rng() % std::size(pieces)];
      for (int r = 1 + static_cast<int>(rng() % 5); r > 0; --r) text += piece;
    }
    const int n = static_cast<int>(text.size());
    int sixths = 0;
    for (int i = 0; i < n; ++i) {
      const auto b = static_cast<std::uint8_t>(text[i]);
      const int cls = DataSegmentation::CharClass(b);
      const bool leads = DataSegmentation::IsKanjiPair(b, 0x40);
      sixths += cls == 1 ? 20 : cls == 2 ? 33 : leads ? 30 : 48;
    }
    DataSegmentation segmentation(Bytes(text), n);
    const int least = segmentation.LeastDataBits();
    ASSERT_EQ(least, sixths / 6) << ::testing::PrintToString(text);
    for (int version : {1, 10, 27}) {
      ASSERT_LE(least, segmentation.Measure(version) - 4) << ::testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace kestrune
