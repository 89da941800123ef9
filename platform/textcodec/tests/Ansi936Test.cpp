// SPDX-License-Identifier: GPL-3.0-or-later
// Expected bytes come from `iconv -f UTF-8 -t CP936` on the command line.

#include <gtest/gtest.h>

#include <string>

#include "TextCodec.h"

namespace kestrune {
namespace {

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

struct Case {
  const char* name;
  std::u16string text;
  const char* hex;  // expected code page 936 bytes
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Ansi936Test : public testing::TestWithParam<Case> {};

TEST_P(Ansi936Test, Converts) {
  EXPECT_EQ(Hex(ToAnsi936(GetParam().text)), GetParam().hex);
}

const Case kCases[] = {
    {"Empty", u"", ""},
    {"Ascii", u"0308001000032 AZaz~", "3033303830303130303030333220415a617a7e"},
    {"EmbeddedNul", std::u16string(u"A\0B", 3), "410042"},
    {"HeaderWord", u"工作单号", "b9a4d7f7b5a5bac5"},
    {"MixedWithDigits", u"中文ABC", "d6d0cec4414243"},
    {"DistrictTag", u"[后坛]03", "5bbaf3ccb35d3033"},
    {"EuroAtEighty", u"€", "80"},
    {"SymbolsGbkHas", u"Ωā①﹏\u3000", "a6b8a8a1a2d9a96ea1a1"},
    // Characters the code page lacks: one "?" each, neighbours intact.
    {"ThaiAndKatakanaDot", u"Aก・B", "413f3f42"},
    {"EmojiPairIsOneCharacter", u"工😀作", "b9a43fd7f7"},
    {"ExtensionBPairIsOneCharacter", u"\U00020000中", "3fd6d0"},
    {"TwoPairsInARow", u"😀😀", "3f3f"},
    {"LoneHighThenBmp",
     u"\xD800"
     u"A",
     "3f41"},
    {"LoneHighBeforeChinese",
     u"\xDBFF"
     u"中",
     "3fd6d0"},
    {"LoneHighAtEnd", u"工\xD800", "b9a43f"},
    {"LoneLow",
     u"A\xDC00"
     u"B",
     "413f42"},
    {"ReversedPair", u"\xDC00\xD800", "3f3f"},
    {"HighThenPair", u"\xD800\xD83D\xDE00", "3f3f"},
    {"OnlyUnconvertible", u"ß¥ก", "3f3f3f"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Ansi936Test, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The converters stay open between calls: whatever the call before left
// half done (a lone surrogate at the end, a lead byte without its trail),
// the next one starts from the initial state.
TEST(Ansi936ReuseTest, EachConversionStartsCleanWhateverCameBefore) {
  for (const Case& before : kCases) {
    for (const Case& c : kCases) {
      (void)ToAnsi936(before.text);
      EXPECT_EQ(Hex(ToAnsi936(c.text)), c.hex) << before.name << " then " << c.name;
    }
  }
  for (const char* before : {"\xb9", "\xff", "\x81\x20", "A"}) {
    (void)FromAnsi936(before);
    EXPECT_EQ(FromAnsi936("\xb9\xa4\xd7\xf7"), u"工作") << Hex(before);
  }
}

// Long texts: the output buffer must grow correctly and a failure every few
// characters must neither lose nor repeat text.
TEST(Ansi936LongTest, HundredThousandCharactersWithFailuresThroughout) {
  const std::u16string unit = u"工作单号A😀";  // 7 units, 6 characters
  const std::string expected =
      "\xb9\xa4\xd7\xf7\xb5\xa5\xba\xc5"
      "A?";
  std::u16string text;
  std::string want;
  while (text.size() < 100000) {
    text += unit;
    want += expected;
  }
  EXPECT_EQ(ToAnsi936(text), want);
}

TEST(Ansi936LongTest, HundredThousandUnconvertibleCharacters) {
  std::u16string text;
  for (int i = 0; i < 50000; ++i) text += u"😀";
  EXPECT_EQ(ToAnsi936(text), std::string(50000, '?'));
}

TEST(Ansi936LongTest, HundredThousandChineseCharacters) {
  const std::u16string text(100000, u'中');
  std::string want;
  for (int i = 0; i < 100000; ++i) want += "\xd6\xd0";
  EXPECT_EQ(ToAnsi936(text), want);
}

}  // namespace
}  // namespace kestrune

namespace kestrune {
namespace {

// Code page 936 back to UTF-16: every text of the forward table converts
// back to itself where the code page holds it, and broken byte sequences
// each cost one replacement character, never the text around them.
TEST(FromAnsi936Test, DecodesWhatTheCodePageHoldsAndReplacesTheRest) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string want;
  } cases[] = {
      {"ASCII", "0308-AB", u"0308-AB"},
      {"Chinese", "\xB9\xA4\xD7\xF7\xB5\xA5\xBA\xC5", u"工作单号"},
      {"euro", "\x80", u"€"},
      {"lead byte at the end", "A\xB9", u"A\uFFFD"},
      {"lead byte before a blank", "\xB9 1", u"\uFFFD 1"},
      {"ASCII letter as a trail byte",
       "\xB9"
       "A",
       u"笰"},
      {"0xFF",
       "\xFF"
       "1",
       u"\uFFFD1"},
      {"empty", "", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(FromAnsi936(c.bytes), c.want) << c.name;
  const std::u16string mixed = u"[后坛]03080010000320000001\r\n€ 台区";
  EXPECT_EQ(FromAnsi936(ToAnsi936(mixed)), mixed);
}

}  // namespace
}  // namespace kestrune
