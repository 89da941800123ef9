// Every symbol is read back by zxing-cpp, an independent decoder: its raw
// bytes must equal what was encoded.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ZxingRead.h"
#include "clsQRCode.h"

namespace {

using kestrune::testing::ReadQrBytes;

const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

std::string Decode(clsQRCode& qr, const std::string& text, int version, int level, int mask) {
  const auto picture = qr.Encode(Bytes(text), static_cast<int>(text.size()), version, level, mask);
  if (!picture) return "<no picture>";
  return ReadQrBytes(*picture).value_or("<unreadable>");
}

// Text of one kind: digits, alphanumerics, lower-case bytes, or GBK
// characters whose bytes pass the Kanji test.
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
      case 'k':
        s += static_cast<char>(0x81 + rng() % 0x1F);
        s += static_cast<char>(0x40 + rng() % 0xBC);
        break;
    }
  }
  s.resize(length);
  return s;
}

// The longest prefix of `source` whose stream fits version v at `level`.
std::size_t FillLength(const clsQRCode& qr, const std::string& source, int v, int level) {
  const std::int32_t capacityBits = 8 * qr.DataCapacity(v, level);
  std::size_t lo = 0, hi = source.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    const int bits = qr.BuildDataBits(nullptr, Bytes(source), static_cast<int>(mid), v, true);
    if (bits - 4 <= capacityBits)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

TEST(RoundTrip, EveryVersionAndLevelFilled) {
  clsQRCode qr;
  const std::string source = Sample('b', 3000, 7);
  for (int v = 1; v <= 40; ++v) {
    for (int level = 1; level <= 4; ++level) {
      const std::string text = source.substr(0, FillLength(qr, source, v, level));
      ASSERT_EQ(Decode(qr, text, v, level, v % 8), text) << "version " << v << " level " << level;
      // One byte more no longer fits the fixed version.
      const std::string more = source.substr(0, text.size() + 1);
      EXPECT_EQ(qr.Encode(Bytes(more), static_cast<int>(more.size()), v, level, 0), nullptr)
          << "version " << v << " level " << level;
    }
  }
}

TEST(RoundTrip, EachModeAtAutomaticVersion) {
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
  EXPECT_EQ(Decode(qr, "", 0, 2, -1), "");
  EXPECT_EQ(Decode(qr, "0308001000032", 0, 2, -1), "0308001000032");
  // UTF-8 Chinese text is carried partly as Kanji pairs; they come back whole.
  const std::string utf8 = "才能生成\xE8\xB0\xB7\xE6\xAD\x8C URL 的二维码！";
  EXPECT_EQ(Decode(qr, utf8, 0, 2, -1), utf8);
  const std::string kanjiEdges = "\x81\x40\x9F\xFC\xE0\x40\xEB\xBF\x81\xFF\x9F\x7F";
  EXPECT_EQ(Decode(qr, kanjiEdges, 0, 4, 3), kanjiEdges);
}

}  // namespace
