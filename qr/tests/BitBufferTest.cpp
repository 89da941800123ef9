// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "BitBuffer.h"

namespace kestrune {
namespace {

TEST(BitBuffer, BytesGoInAndOutMostSignificantBitFirst) {
  for (int v = 0; v < 256; ++v) {
    // One cell per bit, with a spare cell at each end. The filler 7 is neither 0 nor 1, so a stray
    // write or a skipped cell shows.
    std::uint8_t bits[10] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    BitBuffer::PutByte(bits + 1, static_cast<std::uint8_t>(v));
    EXPECT_EQ(bits[0], 7);
    EXPECT_EQ(bits[9], 7);
    for (int k = 0; k < 8; ++k) ASSERT_EQ(bits[1 + k], (v >> (7 - k)) & 1) << v << " bit " << k;
    EXPECT_EQ(BitBuffer::GetByte(bits + 1), v);
  }
}

TEST(BitBuffer, PutBitsWritesExactlyCountBits) {
  struct Case {
    std::uint32_t value;
    int count;
    std::vector<int> bits;
  };
  // 1439 has 11 significant bits, so a count of 13 puts two zeros in front; a count of 0 writes
  // nothing, even for 0xFF.
  const Case cases[] = {
      {0b1011, 4, {1, 0, 1, 1}},
      {0x3FF, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {1439, 13, {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1}},
      {0xA5A5, 16, {1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1}},
      {0xFF, 0, {}},
  };
  for (const Case& c : cases) {
    // Must stay longer than the largest count, 16, because buffer[c.count] is read below.
    std::vector<std::uint8_t> buffer(20, 7);
    const std::uint8_t* end = BitBuffer::PutBits(buffer.data(), c.value, c.count);
    EXPECT_EQ(end - buffer.data(), c.count);
    for (int k = 0; k < c.count; ++k) EXPECT_EQ(buffer[k], c.bits[k]) << c.value << " bit " << k;
    EXPECT_EQ(buffer[c.count], 7) << c.value;
  }
}

}  // namespace
}  // namespace kestrune
