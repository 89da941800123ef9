// SPDX-License-Identifier: GPL-3.0-or-later
// The segments' bits (ISO/IEC 18004, 7.4.3 to 7.4.6), most significant bit
// first, and the terminator, packed eight to a byte.

#include "SegmentWriter.h"

#include <bit>
#include <cstring>

#include "SegmentChars.h"

namespace kestrune::segmentation {

namespace {

constexpr std::int32_t kModeIndicator[4] = {0b0100, 0b0001, 0b0010, 0b1000};

inline std::uint32_t BigEndian(std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
  } else {
    return v;
  }
}

// Bits gathered in a word and stored four bytes at a time.
class PackedBits {
 public:
  explicit PackedBits(std::uint8_t* out) : begin_(out), out_(out) {}

  // Appends the low `count` bits of value (count 1..32, no higher bits set).
  void Put(std::uint32_t value, int count) {
    pending_ = (pending_ << count) | value;
    held_ += count;
    if (held_ >= 32) {
      held_ -= 32;
      const std::uint32_t word = BigEndian(static_cast<std::uint32_t>(pending_ >> held_));
      std::memcpy(out_, &word, 4);
      out_ += 4;
    }
  }

  // Stores the bits still held, the last byte filled with zeros; returns the
  // number of bits written.
  std::int32_t Finish() {
    const auto bits = static_cast<std::int32_t>(8 * (out_ - begin_)) + held_;
    const auto top = static_cast<std::uint32_t>(pending_ << (32 - held_));
    for (int shift = 24; held_ > 0; held_ -= 8, shift -= 8) {
      *out_++ = static_cast<std::uint8_t>(top >> shift);
    }
    held_ = 0;
    return bits;
  }

 private:
  std::uint8_t* begin_;
  std::uint8_t* out_;
  std::uint64_t pending_ = 0;  // the low held_ bits are not yet stored
  int held_ = 0;               // 0..31 between calls
};

}  // namespace

std::int32_t WriteSegments(std::uint8_t* out, const std::uint8_t* data, const QrSegment* segments,
                           std::int32_t count, const ClassCosts& c) {
  if (count <= 0) return 0;
  PackedBits bits(out);
  for (const QrSegment* s = segments; s != segments + count; ++s) {
    const QrSegment& seg = *s;
    const std::uint8_t* in = data + seg.start;
    bits.Put(static_cast<std::uint32_t>(kModeIndicator[seg.mode]), 4);
    bits.Put(static_cast<std::uint32_t>(seg.count), c.countBits[seg.mode]);
    switch (seg.mode) {
      case kNumeric: {
        std::int32_t k = 0;
        for (; k + 3 <= seg.count; k += 3) {
          bits.Put((in[k] & 0x0Fu) * 100 + (in[k + 1] & 0x0Fu) * 10 + (in[k + 2] & 0x0Fu), 10);
        }
        if (seg.count - k == 2) bits.Put((in[k] & 0x0Fu) * 10 + (in[k + 1] & 0x0Fu), 7);
        if (seg.count - k == 1) bits.Put(in[k] & 0x0Fu, 4);
        break;
      }
      case kAlphanumeric: {
        const std::uint8_t* const value = kTables.alphanumericValue;
        std::int32_t k = 0;
        for (; k + 2 <= seg.count; k += 2) bits.Put(value[in[k]] * 45u + value[in[k + 1]], 11);
        if (k < seg.count) bits.Put(value[in[k]], 6);
        break;
      }
      case kKanji:
        for (std::int32_t k = 0; k < seg.count; ++k) {
          const std::uint8_t lead = in[2 * k];
          if (kTables.kanjiTrailMax[lead] == 0) return 0;
          bits.Put(static_cast<std::uint32_t>(KanjiValue(lead, in[2 * k + 1])), 13);
        }
        break;
      default: {
        // Four bytes at a time.
        std::int32_t k = 0;
        for (; k + 4 <= seg.count; k += 4) {
          std::uint32_t word;
          std::memcpy(&word, in + k, 4);
          bits.Put(BigEndian(word), 32);
        }
        for (; k < seg.count; ++k) bits.Put(in[k], 8);
        break;
      }
    }
  }
  bits.Put(0, 4);  // terminator, always whole here
  return bits.Finish();
}

}  // namespace kestrune::segmentation
