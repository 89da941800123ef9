// SPDX-License-Identifier: GPL-3.0-or-later
// The same symbols on every machine.  The encoder takes shortcuts that
// depend on the processor (SSE2 on x86-64, words read as little-endian
// elsewhere) and has plain code for the rest; every build of it, the
// portable one and those for arm64 and s390x (big-endian) included, must
// draw exactly the pictures the x86-64 build draws.  A fixed corpus of
// 10,000 texts of every kind, length, level and mask is encoded and all
// the pictures go into one digest, compared with the x86-64 build's.
//
// The corpus and the digest use no library randomness or hashing, whose
// results may differ between standard libraries: a fixed generator and
// FNV-1a, written out here.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "clsQRCode.h"

namespace kestrune {
namespace {

// SplitMix64: the same numbers everywhere.
class Numbers {
 public:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in 0 .. n-1 (n >= 1).
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_ = 20240105;
};

// A text of `length` bytes of one kind: digits, alphanumeric characters,
// ASCII prose with lone capitals and signs, any bytes, Shift JIS pairs among
// ASCII, or everything mixed piece by piece.
std::string Text(Numbers& rng, int kind, int length) {
  static const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  static const std::string prose = "abcdefghijklmnopqrstuvwxyz    ,;.:-ABCXYZ019";
  std::string s;
  int pieceKind = kind;
  while (static_cast<int>(s.size()) < length) {
    if (kind == 5 && rng.Below(6) == 0) pieceKind = rng.Below(5);
    switch (pieceKind) {
      case 0:
        s += static_cast<char>('0' + rng.Below(10));
        break;
      case 1:
        s += alnum[static_cast<std::size_t>(rng.Below(45))];
        break;
      case 2:
        s += prose[static_cast<std::size_t>(rng.Below(static_cast<int>(prose.size())))];
        break;
      case 3:
        s += static_cast<char>(rng.Below(256));
        break;
      default:
        if (rng.Below(3) == 0) {
          s += static_cast<char>('a' + rng.Below(26));
        } else {
          s += static_cast<char>(rng.Below(2) == 0 ? 0x81 + rng.Below(31) : 0xE0 + rng.Below(11));
          s += static_cast<char>(0x40 + rng.Below(0xBD));
        }
        break;
    }
  }
  s.resize(static_cast<std::size_t>(length));
  return s;
}

class Digest {
 public:
  void Add(std::uint8_t b) { value_ = (value_ ^ b) * 0x100000001B3ull; }
  void Add32(std::int32_t v) {
    for (int shift = 0; shift < 32; shift += 8) Add(static_cast<std::uint8_t>(v >> shift));
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// The digest of the corpus's pictures as the x86-64 build draws them.
constexpr std::uint64_t kX8664Digest = 0x283F277D98607A02ull;

TEST(ArchitectureCorpus, TenThousandPicturesAreTheX8664Builds) {
  Numbers rng;
  Digest digest;
  clsQRCode qr;
  int pictures = 0;
  for (int i = 0; i < 10000; ++i) {
    const int kind = i % 6;
    const int level = 1 + (i / 6) % 4;
    const int mask = i % 3 == 0 ? 0 : rng.Below(8);
    // Mostly short texts, one in 40 long, up to what version 40-H holds of
    // the densest kind and past it for the others (no picture then).
    const int length = i % 40 == 0 ? 1000 + rng.Below(2500) : rng.Below(300);
    const std::string text = Text(rng, kind, length);
    const auto picture =
        qr.Encode(reinterpret_cast<const std::uint8_t*>(text.data()), length, 0, level, mask);
    if (!picture) {
      digest.Add32(-1);
      continue;
    }
    ++pictures;
    digest.Add32(picture->Width());
    for (const std::uint8_t pixel : picture->Pixels()) digest.Add(pixel);
  }
  EXPECT_GT(pictures, 9700);
  EXPECT_EQ(digest.Value(), kX8664Digest) << std::hex << "0x" << digest.Value();
}

}  // namespace
}  // namespace kestrune
