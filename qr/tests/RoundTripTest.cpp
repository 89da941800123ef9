// SPDX-License-Identifier: GPL-3.0-or-later
// Every symbol is read back by zxing-cpp, an independent decoder: its raw
// bytes must equal what was encoded.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "IsoCapacity.h"
#include "QrcodegenSymbol.h"
#include "ZxingRead.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

using kestrune::testing::OneModeBits;
using kestrune::testing::QrcodegenRows;
using kestrune::testing::ReadQr;
using kestrune::testing::ReadQrBytes;
using kestrune::testing::RowsDifference;
using kestrune::testing::RowsOf;
using kestrune::testing::StandardDataCodewords;
using kestrune::testing::ZxingReadsEmptyMessages;
using kestrune::testing::ZxingReadsEverySymbol;

const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

std::string Decode(clsQRCode& qr, const std::string& text, int version, int level, int mask) {
  const auto picture = qr.Encode(Bytes(text), static_cast<int>(text.size()), version, level, mask);
  if (!picture) return "<no picture>";
  return ReadQrBytes(*picture).value_or("<unreadable>");
}

// Text of one kind: digits, alphanumerics, random bytes, lower-case letters,
// or GBK characters whose bytes pass the Kanji test.
std::string Sample(char kind, std::size_t length, unsigned seed) {
  std::mt19937 rng(seed);
  static const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  std::string s;
  while (s.size() < length) {
    switch (kind) {
      case 'n':
        s += static_cast<char>('0' + rng() % 10);
        break;
      case 'a':
        s += alnum[rng() % alnum.size()];
        break;
      case 'b':
        s += static_cast<char>(rng() % 256);
        break;
      case 'l':
        s += static_cast<char>('a' + rng() % 26);
        break;
      case 'k':
        s += static_cast<char>(0x81 + rng() % 0x1F);
        s += static_cast<char>(0x40 + rng() % 0xBC);
        break;
    }
  }
  s.resize(length);
  return s;
}

// The most characters of one mode that version v holds at `level`, counted
// from the standard's capacity table and segment layout.
int MostCharacters(char mode, int v, int level) {
  int n = 0;
  while (OneModeBits(mode, n + 1, v) <= 8 * StandardDataCodewords(v, level)) ++n;
  return n;
}

// Every version and level filled to the standard's capacity with lower-case
// letters (one byte segment) and with digits (one numeric segment): the
// symbol reads back with its level, one character more does not fit the
// version, and the automatic choice picks exactly that version.
TEST(RoundTrip, EveryVersionAndLevelFilledToTheStandardsCapacity) {
  if (!ZxingReadsEverySymbol())
    GTEST_SKIP() << "this zxing-cpp (before 1.4) refuses some valid symbols";
  clsQRCode qr;
  const std::string letters = Sample('l', 3000, 7);
  const std::string digits = Sample('n', 7100, 8);
  for (char mode : {'b', 'n'}) {
    const std::string& source = mode == 'b' ? letters : digits;
    for (int v = 1; v <= 40; ++v) {
      for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(std::string("mode ") + mode + ", version " + std::to_string(v) + ", level " +
                     "LMQH"[level - 1]);
        const std::string text = source.substr(0, MostCharacters(mode, v, level));
        const auto picture = qr.Encode(Bytes(text), static_cast<int>(text.size()), v, level, v % 8);
        ASSERT_NE(picture, nullptr);
        const auto read = ReadQr(*picture);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->bytes, text);
        EXPECT_EQ(read->ecLevel, std::string(1, "LMQH"[level - 1]));
        const auto automatic = qr.Encode(Bytes(text), static_cast<int>(text.size()), 0, level, 0);
        ASSERT_NE(automatic, nullptr);
        EXPECT_EQ(automatic->Width(), v * 4 + 25);
        const std::string more = source.substr(0, text.size() + 1);
        EXPECT_EQ(qr.Encode(Bytes(more), static_cast<int>(more.size()), v, level, 0), nullptr);
      }
    }
  }
}

TEST(RoundTrip, EachModeAtAutomaticVersion) {
  if (!ZxingReadsEverySymbol())
    GTEST_SKIP() << "this zxing-cpp (before 1.4) refuses some valid symbols";
  clsQRCode qr;
  for (char kind : {'n', 'a', 'b', 'k'}) {
    for (std::size_t length : {1u, 2u, 3u, 40u, 300u, 1500u}) {
      const std::string text = Sample(kind, length, static_cast<unsigned>(length));
      EXPECT_EQ(Decode(qr, text, 0, 2, -1), text) << kind << " " << length;
    }
  }
}

TEST(RoundTrip, EveryMask) {
  clsQRCode qr;
  const std::string text = "工作单号-03080010000320000001-000002-000015 hello WORLD";
  for (int mask = 0; mask < 8; ++mask) {
    for (int version : {0, 7 + mask, 33 + mask}) {
      EXPECT_EQ(Decode(qr, text, version, 1 + mask % 4, mask), text) << mask << " v" << version;
    }
  }
}

TEST(RoundTrip, MixedTextAndTheEmptyMessage) {
  clsQRCode qr;
  // The empty message: qrcodegen's symbol of no segments at our version,
  // level and mask is the same, module for module; zxing-cpp 2.2 and later
  // report no result for a symbol without data, older ones read it as "".
  const auto empty = qr.EncodeSymbol(nullptr, 0, 0, 2, -1);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->version, 1);
  EXPECT_TRUE(empty->segments.empty());
  const auto theirs = QrcodegenRows("", empty->segments, empty->version, 2, 0);
  ASSERT_TRUE(theirs);
  EXPECT_EQ(RowsDifference(RowsOf(*empty), *theirs), "");
  if (ZxingReadsEmptyMessages()) {
    EXPECT_EQ(Decode(qr, "", 0, 2, -1), "");
  }
  EXPECT_EQ(Decode(qr, "0308001000032", 0, 2, -1), "0308001000032");
  // UTF-8 Chinese text is carried partly as Kanji pairs; they come back whole.
  const std::string utf8 = "才能生成\xE8\xB0\xB7\xE6\xAD\x8C URL 的二维码！";
  EXPECT_EQ(Decode(qr, utf8, 0, 2, -1), utf8);
  const std::string kanjiEdges = "\x81\x40\x9F\xFC\xE0\x40\xEB\xBF\x81\xFF\x9F\x7F";
  EXPECT_EQ(Decode(qr, kanjiEdges, 0, 4, 3), kanjiEdges);
}

}  // namespace
}  // namespace kestrune
