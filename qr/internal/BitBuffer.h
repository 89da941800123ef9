// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bit buffers: one byte per bit of a stream, each 0 or 1, first bit at index
// 0.  The encoder allocates kSize elements for each stream.  The functions
// here move whole bytes in and out of such a buffer eight elements at a time.

#include <array>
#include <cstdint>
#include <cstring>

namespace kestrune {

namespace bitbuffer_detail {

// kSpread[v] holds the bits of v as eight bytes in memory order, most
// significant bit first.
struct Spread {
  std::uint8_t bits[8];
};
constexpr std::array<Spread, 256> MakeSpreadTable() {
  std::array<Spread, 256> table{};
  for (int v = 0; v < 256; ++v) {
    for (int k = 0; k < 8; ++k) table[v].bits[k] = static_cast<std::uint8_t>((v >> (7 - k)) & 1);
  }
  return table;
}
inline constexpr std::array<Spread, 256> kSpread = MakeSpreadTable();

}  // namespace bitbuffer_detail

class BitBuffer {
 public:
  static constexpr std::int32_t kSize = 32768;

  // Writes the low `count` (0..32) bits of value to out[0 .. count-1], most
  // significant first; returns out + count.
  static std::uint8_t* PutBits(std::uint8_t* out, std::uint32_t value, int count) {
    for (; count >= 8; count -= 8) {
      PutByte(out, static_cast<std::uint8_t>(value >> (count - 8)));
      out += 8;
    }
    for (int b = count - 1; b >= 0; --b) *out++ = static_cast<std::uint8_t>((value >> b) & 1u);
    return out;
  }

  // Writes the eight bits of value to out[0 .. 7], most significant first.
  static void PutByte(std::uint8_t* out, std::uint8_t value) {
    std::memcpy(out, bitbuffer_detail::kSpread[value].bits, 8);
  }

  // The byte whose bits, most significant first, are in[0 .. 7] (each 0 or 1).
  static std::uint8_t GetByte(const std::uint8_t* in) {
    std::uint32_t v = 0;
    for (int k = 0; k < 8; ++k) v = (v << 1) | in[k];
    return static_cast<std::uint8_t>(v);
  }
};

}  // namespace kestrune
