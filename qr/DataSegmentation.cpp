// SPDX-License-Identifier: GPL-3.0-or-later
// The data bit stream (ISO/IEC 18004, 7.4): the character tests, the pass,
// the trace and the writer brought together for one text.

#include "DataSegmentation.h"

#include <algorithm>

#include "BitBuffer.h"
#include "SegmentChars.h"
#include "SegmentPass.h"
#include "SegmentTrace.h"
#include "SegmentWriter.h"

namespace kestrune {

using namespace segmentation;

std::int32_t DataSegmentation::CharClass(std::uint8_t b) {
  return kTables.charClass[b];
}

std::int32_t DataSegmentation::AlphanumericValue(std::uint8_t b) {
  return kTables.alphanumericValue[b];
}

bool DataSegmentation::IsKanjiPair(std::uint8_t lead, std::uint8_t trail) {
  return KanjiPair(lead, trail);
}

DataSegmentation::DataSegmentation(const std::uint8_t* data, std::int32_t n)
    : data_(n > 0 ? data : nullptr), n_(data != nullptr && n > 0 ? n : 0) {
  // Not cleared: every pass writes all four modes of every position.
  if (n_ > kInPlace) {
    onHeap_.reset(new std::int8_t[static_cast<std::size_t>(n_) * 4]);
    pred_ = onHeap_.get();
  }
}

std::int32_t DataSegmentation::LeastDataBits(std::int32_t limit) const {
  const std::uint8_t* const share = kTables.leastSixths;
  std::int32_t sixths = 0;
  std::int32_t i = 0;
  // 64 bytes at a time, with the sum looked at after each piece.
  while (i + 64 <= n_) {
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    for (const std::int32_t end = i + 64; i < end; i += 4) {
      a += share[data_[i]];
      b += share[data_[i + 1]];
      c += share[data_[i + 2]];
      d += share[data_[i + 3]];
    }
    sixths += a + b + c + d;
    if (sixths / 6 > limit) return sixths / 6;
  }
  for (; i < n_; ++i) sixths += share[data_[i]];
  return sixths / 6;
}

std::int32_t DataSegmentation::Measure(std::int32_t version) {
  version_ = version;
  if (n_ == 0) return 4;
  if (byteModeOnly_) {
    // One path through the byte states: the trace cuts it where the count
    // field is full, each piece a mode indicator and a count of its own.
    for (std::int32_t i = 0; i < n_; ++i)
      pred_[4 * static_cast<std::size_t>(i)] = i == 0 ? -1 : kByte;
    endMode_ = kByte;
    const ClassCosts& c = CostsFor(version);
    const std::int32_t pieces = (n_ + c.longest[kByte] - 1) / c.longest[kByte];
    return pieces * (4 + c.countBits[kByte]) + 8 * n_ + 4;
  }
  const Row last = ForwardPass(data_, n_, CostsFor(version), pred_);
  endMode_ = BestMode(last);
  return last.cost[endMode_] + 4;
}

std::int32_t DataSegmentation::WritePacked(std::uint8_t* bytes) const {
  if (bytes == nullptr || version_ == 0) return 0;
  if (n_ == 0) {
    bytes[0] = 0;
    return 4;
  }
  const ClassCosts& c = CostsFor(version_);
  // Room for one segment a byte, on the stack for short texts.
  QrSegment inPlace[kInPlace];
  std::unique_ptr<QrSegment[]> onHeap;
  QrSegment* segments = inPlace;
  if (n_ > kInPlace) {
    onHeap.reset(new QrSegment[static_cast<std::size_t>(n_)]);
    segments = onHeap.get();
  }
  const std::int32_t count = TraceSegments(pred_, endMode_, n_, c, segments);
  return WriteSegments(bytes, data_, segments, count, c);
}

std::int32_t DataSegmentation::Write(std::uint8_t* bits) const {
  if (bits == nullptr || version_ == 0) return 0;
  // The cheapest stream is never longer than the bytes in byte segments:
  // 8 bits a byte and a 20- or 28-bit header per 255 or 65535 of them, and
  // the terminator.
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(n_) * 4 + 8);
  const std::int32_t count = WritePacked(packed.data());
  std::int32_t k = 0;
  for (; k + 8 <= count; k += 8)
    BitBuffer::PutByte(bits + k, packed[static_cast<std::size_t>(k / 8)]);
  for (; k < count; ++k) bits[k] = (packed[static_cast<std::size_t>(k / 8)] >> (7 - k % 8)) & 1;
  return count;
}

std::vector<DataSegmentation::Segment> DataSegmentation::Segments() const {
  if (n_ == 0 || version_ == 0) return {};
  std::vector<Segment> segments(static_cast<std::size_t>(n_));
  segments.resize(static_cast<std::size_t>(
      TraceSegments(pred_, endMode_, n_, CostsFor(version_), segments.data())));
  return segments;
}

std::array<std::int32_t, 4> DataSegmentation::Predecessors(std::int32_t i) const {
  const std::int8_t* p = pred_ + 4 * static_cast<std::size_t>(i);
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace kestrune
