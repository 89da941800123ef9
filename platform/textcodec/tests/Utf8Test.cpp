// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "TextCodec.h"

namespace kestrune {
namespace {

// Takes ints because braces would reject a constant such as 0xC3 as a narrowing conversion where
// char is signed; the cast keeps the low eight bits. Letters such as 'A' can stand in the same
// list.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Both texts are string objects, so they carry their length and a row may hold a NUL in the
// middle.
struct ToUtf8Case {
  const char* name;
  std::u16string text;
  std::string utf8;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const ToUtf8Case& c, std::ostream* os) {
  *os << c.name;
}

class ToUtf8Test : public testing::TestWithParam<ToUtf8Case> {};

TEST_P(ToUtf8Test, Converts) {
  EXPECT_EQ(ToUtf8(GetParam().text), GetParam().utf8);
}

// Valid rows are `printf ... | xxd -p` of the same text.
const ToUtf8Case kToUtf8Cases[] = {
    {"Empty", u"", ""},
    {"Ascii", u"AZ09 ~", "AZ09 ~"},
    {"EmbeddedNul", std::u16string(u"A\0B", 3), std::string("A\0B", 3)},
    {"TwoByte", u"é", Bytes({0xC3, 0xA9})},
    {"HeaderWordAndEmoji", u"工作单号😀",
     Bytes({0xE5, 0xB7, 0xA5, 0xE4, 0xBD, 0x9C, 0xE5, 0x8D, 0x95, 0xE5, 0x8F, 0xB7, 0xF0, 0x9F,
            0x98, 0x80})},
    {"HighestCodePoint", u"\U0010FFFF", Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
    {"LoneHigh",
     u"A\xD800"
     u"B",
     Bytes({'A', 0xEF, 0xBF, 0xBD, 'B'})},
    {"LoneHighAtEnd", u"\xDBFF", Bytes({0xEF, 0xBF, 0xBD})},
    {"LoneLow", u"\xDC00", Bytes({0xEF, 0xBF, 0xBD})},
    {"ReversedPair", u"\xDC00\xD800", Bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
};

// The row's name becomes the end of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ToUtf8Test, testing::ValuesIn(kToUtf8Cases),
                         [](const testing::TestParamInfo<ToUtf8Case>& info) {
                           return info.param.name;
                         });

struct FromUtf8Case {
  const char* name;
  std::string utf8;
  std::u16string text;
};

void PrintTo(const FromUtf8Case& c, std::ostream* os) {
  *os << c.name;
}

class FromUtf8Test : public testing::TestWithParam<FromUtf8Case> {};

TEST_P(FromUtf8Test, Converts) {
  EXPECT_EQ(FromUtf8(GetParam().utf8), GetParam().text);
}

const FromUtf8Case kFromUtf8Cases[] = {
    {"Empty", "", u""},
    {"Ascii", "0308001000032", u"0308001000032"},
    {"Chinese", "工作单号", u"工作单号"},
    {"FourByte", Bytes({0xF0, 0x9F, 0x98, 0x80}), u"😀"},
    {"HighestCodePoint", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), u"\U0010FFFF"},
    // The worked example of the Unicode Standard, 3.9 (Table 3-8).
    {"StandardExample",
     Bytes({0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64}),
     u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    {"StrayContinuation", Bytes({0x80}), u"\uFFFD"},
    {"OverlongTwoByte", Bytes({0xC0, 0xAF}), u"\uFFFD\uFFFD"},
    {"OverlongThreeByte", Bytes({0xE0, 0x80, 0xAF}), u"\uFFFD\uFFFD\uFFFD"},
    {"EncodedSurrogate", Bytes({0xED, 0xA0, 0x80}), u"\uFFFD\uFFFD\uFFFD"},
    {"AboveMaximum", Bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadF5", Bytes({0xF5, 'A'}), u"\uFFFDA"},
    {"TruncatedAtEnd", Bytes({'A', 0xE5, 0xB7}), u"A\uFFFD"},
    {"TruncatedBeforeAscii", Bytes({0xE5, 0xB7, 'A'}), u"\uFFFDA"},
    {"TruncatedBeforeLead", Bytes({0xE5, 0xE5, 0xB7, 0xA5}), u"\uFFFD工"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FromUtf8Test, testing::ValuesIn(kFromUtf8Cases),
                         [](const testing::TestParamInfo<FromUtf8Case>& info) {
                           return info.param.name;
                         });

// Every valid text survives UTF-16 -> UTF-8 -> UTF-16: the bit arithmetic of
// both directions, over code points of every length.
TEST(Utf8RoundTripTest, SeededRandomTexts) {
  // The fixed seed lets a failing round be reproduced with the same standard library.
  std::mt19937 random(20240601);
  // The top is lowered by the 0x800 surrogates, so the shift below ends exactly at 0x10FFFF: a
  // draw of 0xD7FF stays, 0xD800 becomes 0xE000.
  std::uniform_int_distribution<std::uint32_t> codePoint(0, 0x10FFFF - 0x800);
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    for (int i = 0; i < 64; ++i) {
      std::uint32_t c = codePoint(random);
      if (c >= 0xD800) c += 0x800;  // skip the surrogate range
      // Comes after the shift, and its result of at most 0x7FF cannot be a surrogate.
      if (i % 4 == 0) c &= 0x7FF;   // keep the short forms frequent
      if (c < 0x10000) {
        text.push_back(static_cast<char16_t>(c));
      } else {
        // U+1F600 leaves 0xF600: the upper bits 0x3D give D83D, the lower ten 0x200 give DE00.
        text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      }
    }
    // Equality holds only for well-formed text, since a lone surrogate would come back as U+FFFD.
    ASSERT_EQ(FromUtf8(ToUtf8(text)), text) << "round " << round;
  }
}

// Whole copies of an 8-unit text are appended, so no surrogate pair is cut at the end; 12500
// copies make 100000 units.
TEST(Utf8RoundTripTest, LongText) {
  std::u16string text;
  while (text.size() < 100000) text += u"工作单号A😀é";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

}  // namespace
}  // namespace kestrune
