// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data bit stream of a QR symbol (ISO/IEC 18004, 7.4): the cheapest
// segmentation of a byte string into numeric, alphanumeric, byte and Kanji
// segments for one version class, and the stream written from it.
//
// The segmentation is a forward pass over the input with four states per
// position (one per mode), each keeping its single cheapest predecessor.  The
// stream it gives is the cheapest one this model expresses; where two paths
// cost the same the lower mode index wins.  That is the shortest stream of
// all, except where a byte pair that passes the Kanji test ends in a capital
// letter and another alphanumeric character follows: continuing the
// alphanumeric segment there can tie with opening a new one after the pair,
// and keeping the continuation can cost one bit later, once per such place.
// Only the version class (1-9, 10-26, 27-40) matters, since it alone sets the
// count-field widths.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "QrSegment.h"

namespace kestrune {

class DataSegmentation {
 public:
  // Segment modes, in their tie-break order (lower index wins on equal cost).
  enum Mode : std::int32_t {
    kByte = kQrByte,
    kNumeric = kQrNumeric,
    kAlphanumeric = kQrAlphanumeric,
    kKanji = kQrKanji
  };

  using Segment = QrSegment;

  // --- the character tables ---
  // 1 digit, 2 other alphanumeric character, 0 anything else.
  static std::int32_t CharClass(std::uint8_t b);
  // The alphanumeric value 0..44 (ISO/IEC 18004, Table 5); 0 for others.
  static std::int32_t AlphanumericValue(std::uint8_t b);
  // A byte pair that Kanji mode can carry (a superset of the Shift JIS ranges:
  // trail bytes 0x7F and 0xFD..0xFF pass after the lead bytes 0x81..0xEA).
  static bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail);

  // --- the pass and the writer: one text's segmentation ---
  // Keeps the data pointer; data[0 .. n-1] must stay alive and unchanged.
  // n <= 0 or null data: the empty text.
  DataSegmentation(const std::uint8_t* data, std::int32_t n);
  DataSegmentation(const DataSegmentation&) = delete;
  DataSegmentation& operator=(const DataSegmentation&) = delete;

  // The number of bytes of the text.
  std::int32_t Length() const { return n_; }

  // Every byte in byte mode from the next Measure on, in segments as long as
  // the count field allows (off: the cheapest segmentation).
  void SetByteModeOnly(bool on) { byteModeOnly_ = on; }

  // A lower bound of the data bits (terminator excluded) of every stream of
  // the text in any version class, byte by byte: no mode carries a digit in
  // less than 10/3 bits or another alphanumeric character in less than 11/2;
  // a Kanji pair costs 13 bits, of which its lead byte is given 5 and its
  // trail byte its own bound; every other byte costs 8.  0 for the empty
  // text.  Counting may stop once the bound is past `limit`: the result is
  // then above limit but may be below the bound.
  std::int32_t LeastDataBits(std::int32_t limit = 0x7FFFFFFF) const;

  // The forward pass for the class of `version` (below 10 class 1, 10..26
  // class 2, above 26 class 3): the length of the cheapest stream, the 4-bit
  // terminator included.  The pass is kept for Write and Segments.
  std::int32_t Measure(std::int32_t version);

  // Writes the stream last measured to bits[0 .. result-1], which the caller
  // makes large enough; returns its length (the one Measure gave), 0 before
  // any Measure or for null bits.  The empty text writes the terminator.
  std::int32_t Write(std::uint8_t* bits) const;

  // The same stream packed, eight bits to a byte, most significant first,
  // into bytes[0 .. (result + 7) / 8 - 1], the last byte's unused bits 0;
  // returns its length in bits, as Write does.
  std::int32_t WritePacked(std::uint8_t* bytes) const;

  // The segments of the stream last measured (empty before any Measure and
  // for the empty text).
  std::vector<Segment> Segments() const;

  // The mode each state of position i (0 <= i < n, by mode index) was
  // reached from in the last pass, -1 where it opens the stream; 0 for a
  // state the byte cannot be in.
  std::array<std::int32_t, 4> Predecessors(std::int32_t i) const;

 private:
  const std::uint8_t* data_;
  std::int32_t n_;
  std::int32_t version_ = 0;  // class of the last Measure, 0 for none
  std::int32_t endMode_ = 0;  // mode of the cheapest last state
  bool byteModeOnly_ = false;
  // 4 predecessor modes per position: in place for short texts, which is
  // most of them, else on the heap.
  static constexpr std::int32_t kInPlace = 96;
  std::int8_t inPlace_[4 * kInPlace];
  std::unique_ptr<std::int8_t[]> onHeap_;
  std::int8_t* pred_ = inPlace_;
};

}  // namespace kestrune
