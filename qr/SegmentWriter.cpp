// SPDX-License-Identifier: GPL-3.0-or-later
// The segments' bits (ISO/IEC 18004, 7.4.3 to 7.4.6), most significant bit
// first, and the terminator.

#include "SegmentWriter.h"

#include "BitBuffer.h"
#include "SegmentChars.h"

namespace kestrune::segmentation {

namespace {

constexpr std::int32_t kModeIndicator[4] = {0b0100, 0b0001, 0b0010, 0b1000};

}  // namespace

std::int32_t WriteSegments(std::uint8_t* bits, const std::uint8_t* data,
                           const std::vector<QrSegment>& segments, const ClassCosts& c) {
  if (segments.empty()) return 0;
  std::uint8_t* out = bits;
  for (const QrSegment& seg : segments) {
    const std::uint8_t* in = data + seg.start;
    out = BitBuffer::PutBits(out, kModeIndicator[seg.mode], 4);
    out = BitBuffer::PutBits(out, static_cast<std::uint32_t>(seg.count), c.countBits[seg.mode]);
    switch (seg.mode) {
      case kNumeric: {
        std::int32_t k = 0;
        for (; k + 3 <= seg.count; k += 3) {
          out = BitBuffer::PutBits(
              out, (in[k] & 0x0F) * 100 + (in[k + 1] & 0x0F) * 10 + (in[k + 2] & 0x0F), 10);
        }
        if (seg.count - k == 2) {
          out = BitBuffer::PutBits(out, (in[k] & 0x0F) * 10 + (in[k + 1] & 0x0F), 7);
        }
        if (seg.count - k == 1) out = BitBuffer::PutBits(out, in[k] & 0x0F, 4);
        break;
      }
      case kAlphanumeric: {
        const std::uint8_t* const value = kTables.alphanumericValue;
        std::int32_t k = 0;
        for (; k + 2 <= seg.count; k += 2) {
          out = BitBuffer::PutBits(out, value[in[k]] * 45 + value[in[k + 1]], 11);
        }
        if (k < seg.count) out = BitBuffer::PutBits(out, value[in[k]], 6);
        break;
      }
      case kKanji:
        for (std::int32_t k = 0; k < seg.count; ++k) {
          const std::uint8_t lead = in[2 * k];
          if (kTables.kanjiTrailMax[lead] == 0) return 0;
          out = BitBuffer::PutBits(out, KanjiValue(lead, in[2 * k + 1]), 13);
        }
        break;
      default:
        for (std::int32_t k = 0; k < seg.count; ++k) {
          BitBuffer::PutByte(out, in[k]);
          out += 8;
        }
        break;
    }
  }
  out = BitBuffer::PutBits(out, 0, 4);  // terminator, always whole here
  return static_cast<std::int32_t>(out - bits);
}

}  // namespace kestrune::segmentation
