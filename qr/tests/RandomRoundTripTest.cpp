// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of random symbols, each read back by zxing-cpp: random texts of
// every kind the window passes on (digits, alphanumerics, raw bytes, Shift
// JIS and GBK pairs, UTF-8 Chinese, and mixtures that make the segmentation
// switch modes), random lengths, levels (out-of-range ones included), masks
// and versions.  The seed is fixed, so a failure names a case that can be
// run again.  KESTRUNE_ROUND_TRIP_CASES sets the number of cases (the
// sanitizer build runs fewer).

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "IsoCapacity.h"
#include "QrcodegenSymbol.h"
#include "ZxingRead.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

using kestrune::testing::NarrowestMode;
using kestrune::testing::QrcodegenRows;
using kestrune::testing::ReadQr;
using kestrune::testing::RowsDifference;
using kestrune::testing::RowsOf;
using kestrune::testing::SmallestOneModeVersion;
using kestrune::testing::ZxingReadsEmptyMessages;
using kestrune::testing::ZxingReadsEverySymbol;

constexpr int kShards = 8;  // one CTest test each, so they run in parallel
constexpr int kDefaultCases = 6000;
constexpr unsigned kSeed = 18004;

int TotalCases() {
  const char* text = std::getenv("KESTRUNE_ROUND_TRIP_CASES");
  if (text == nullptr || *text == '\0') return kDefaultCases;
  const int n = std::atoi(text);
  return n > 0 ? n : kDefaultCases;
}

// Version 40 capacities of ISO/IEC 18004, Table 7, by level L, M, Q, H.
constexpr int kNumericCapacity40[4] = {7089, 5596, 3993, 3057};
constexpr int kByteCapacity40[4] = {2953, 2331, 1663, 1273};

enum class Kind { kDigits, kAlphanumeric, kBytes, kShiftJis, kGbk, kUtf8Chinese, kMixed };
constexpr int kKinds = 7;

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kDigits:
      return "digits";
    case Kind::kAlphanumeric:
      return "alphanumeric";
    case Kind::kBytes:
      return "bytes";
    case Kind::kShiftJis:
      return "shift-jis";
    case Kind::kGbk:
      return "gbk";
    case Kind::kUtf8Chinese:
      return "utf8-chinese";
    case Kind::kMixed:
      return "mixed";
  }
  return "?";
}

class TextMaker {
 public:
  explicit TextMaker(std::mt19937& rng) : rng_(rng) {}

  // About `length` bytes of one kind (pairs and UTF-8 sequences are kept
  // whole, then the text is cut to exactly `length`).
  std::string Make(Kind kind, int length) {
    std::string s;
    while (static_cast<int>(s.size()) < length) {
      if (kind == Kind::kMixed) {
        // Runs of 1 to 12 characters of a random pure kind.
        const Kind run = static_cast<Kind>(Uniform(0, kKinds - 2));
        const int runLength = Uniform(1, 12);
        for (int k = 0; k < runLength; ++k) Append(run, s);
      } else {
        Append(kind, s);
      }
    }
    s.resize(static_cast<std::size_t>(length));
    return s;
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  void Append(Kind kind, std::string& s) {
    static const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    switch (kind) {
      case Kind::kDigits:
        s += static_cast<char>('0' + Uniform(0, 9));
        break;
      case Kind::kAlphanumeric:
        s += alnum[static_cast<std::size_t>(Uniform(0, 44))];
        break;
      case Kind::kBytes:
        s += static_cast<char>(Uniform(0, 255));
        break;
      case Kind::kShiftJis: {
        const int lead = Uniform(0, 1) == 0 ? Uniform(0x81, 0x9F) : Uniform(0xE0, 0xEB);
        s += static_cast<char>(lead);
        s += static_cast<char>(Uniform(0x40, lead == 0xEB ? 0xBF : 0xFC));
        break;
      }
      case Kind::kGbk:
        s += static_cast<char>(Uniform(0x81, 0xFE));
        s += static_cast<char>(Uniform(0x40, 0xFE));
        break;
      case Kind::kUtf8Chinese: {
        const int c = Uniform(0x4E00, 0x9FA5);
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
        break;
      }
      case Kind::kMixed:
        break;
    }
  }

  std::mt19937& rng_;
};

const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

int VersionOf(const mdlFakeBarCode::Picture& picture) {
  return (picture.Width() - 25) / 4;
}

int ClassLast(int version) {
  return version <= 9 ? 9 : (version <= 26 ? 26 : 40);
}

class RandomRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(RandomRoundTrip, EveryRandomSymbolReadsBackAsItsBytes) {
  if (!ZxingReadsEverySymbol())
    GTEST_SKIP() << "this zxing-cpp (before 1.4) refuses some valid symbols";
  const int shard = GetParam();
  const int cases = (TotalCases() + kShards - 1 - shard) / kShards;
  std::mt19937 rng(kSeed + static_cast<unsigned>(shard));
  TextMaker maker(rng);
  clsQRCode qr;

  for (int i = 0; i < cases; ++i) {
    const Kind kind = static_cast<Kind>(maker.Uniform(0, kKinds - 1));
    // Levels 0 and 5 stand for M, masks -1 and 8 for mask 0.
    const int levelArg = maker.Uniform(0, 9) == 0 ? 5 * maker.Uniform(0, 1) : maker.Uniform(1, 4);
    const int level = levelArg >= 1 && levelArg <= 4 ? levelArg : 2;
    const int mask = maker.Uniform(-1, 8);
    // Mostly short texts, as people copy them, and some up to the largest
    // symbol; any text fits that is no longer than version 40's byte-mode
    // capacity, since the segmentation is never worse than one byte segment.
    const int roll = maker.Uniform(0, 99);
    const int longest = kByteCapacity40[level - 1];
    int length = roll < 70 ? maker.Uniform(0, 120)
                           : (roll < 95 ? maker.Uniform(120, 700) : maker.Uniform(700, longest));
    // Digits at and just beyond version 40's numeric capacity.
    const bool atCapacity = kind == Kind::kDigits && roll >= 98;
    if (atCapacity) length = kNumericCapacity40[level - 1] + maker.Uniform(0, 1);
    const std::string text = maker.Make(kind, length);
    const bool fixed = maker.Uniform(0, 2) == 0;

    const std::string what = std::string("shard ") + std::to_string(shard) + " case " +
                             std::to_string(i) + ": " + KindName(kind) + ", " +
                             std::to_string(length) + " bytes, level " + std::to_string(levelArg) +
                             ", mask " + std::to_string(mask);
    SCOPED_TRACE(what);

    auto picture = qr.Encode(Bytes(text), length, 0, levelArg, mask);
    if (atCapacity && length > kNumericCapacity40[level - 1]) {
      EXPECT_EQ(picture, nullptr) << "one digit beyond version 40's capacity";
      continue;
    }
    // Judged against the standard's capacities, not the encoder's own
    // measurement: a one-mode stream is never shorter than the cheapest one,
    // so its smallest version bounds the choice; for digits alone it is the
    // cheapest stream, so the choice must be exactly that version.
    const char narrowest = NarrowestMode(text);
    const int oneMode = SmallestOneModeVersion(text, level, narrowest);
    if (oneMode != 0) {
      ASSERT_NE(picture, nullptr) << "a one-mode stream fits version " << oneMode;
    }
    if (narrowest == 'n') {
      EXPECT_EQ(picture == nullptr ? 0 : VersionOf(*picture), oneMode);
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_LE(VersionOf(*picture), oneMode == 0 ? 40 : oneMode);
    if (fixed) {
      // A fixed version from the chosen one up to the end of its class (the
      // stream, and so the fit, only changes from class to class).
      const int chosen = VersionOf(*picture);
      const int version = maker.Uniform(chosen, ClassLast(chosen));
      SCOPED_TRACE("fixed version " + std::to_string(version));
      picture = qr.Encode(Bytes(text), length, version, levelArg, mask);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(VersionOf(*picture), version);
    }
    if (text.empty() && !ZxingReadsEmptyMessages()) {
      // This zxing-cpp reports no result for a symbol without data:
      // qrcodegen's symbol of no segments at the same version, level and
      // mask must be the picture's, module for module.
      const auto symbol = qr.EncodeSymbol(nullptr, 0, VersionOf(*picture), levelArg, mask);
      ASSERT_TRUE(symbol);
      const auto theirs = QrcodegenRows("", symbol->segments, symbol->version, level,
                                        mask >= 0 && mask <= 7 ? mask : 0);
      ASSERT_TRUE(theirs);
      ASSERT_EQ(RowsDifference(RowsOf(*symbol), *theirs), "");
      for (int y = 0; y < symbol->Side(); ++y) {
        for (int x = 0; x < symbol->Side(); ++x) {
          ASSERT_EQ(picture->At(x + 4, y + 4) == mdlFakeBarCode::kBlack, symbol->Module(x, y) != 0)
              << "module " << x << ", " << y;
        }
      }
      continue;
    }
    const auto read = ReadQr(*picture);
    ASSERT_TRUE(read.has_value()) << "zxing-cpp finds no symbol";
    ASSERT_EQ(read->bytes, text);
    ASSERT_EQ(read->ecLevel, std::string(1, "LMQH"[level - 1]));
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomRoundTrip, ::testing::Range(0, kShards));

}  // namespace
}  // namespace kestrune
