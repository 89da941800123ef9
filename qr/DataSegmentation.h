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
#include <vector>

class DataSegmentation {
 public:
  // Segment modes, in their tie-break order (lower index wins on equal cost).
  enum Mode : std::int32_t { kByte = 0, kNumeric = 1, kAlphanumeric = 2, kKanji = 3 };

  // One segment of a data bit stream: mode, first byte, number of characters
  // (a Kanji character is a byte pair).
  struct Segment {
    std::int32_t mode;
    std::int32_t start;
    std::int32_t count;
  };

  // One state of the forward pass: the mode it was reached from (-1 when it
  // opens the stream), the bits so far (terminator excluded), and the
  // characters of the current segment.  kImpossibleCost marks a state the
  // byte cannot be in (predecessor and run 0).
  struct SegmentState {
    std::int32_t predecessor;
    std::int32_t cost;
    std::int32_t run;
  };
  static constexpr std::int32_t kImpossibleCost = 0x70000000;

  // 1 digit, 2 other alphanumeric character, 0 anything else.
  static std::int32_t CharClass(std::uint8_t b);
  // The alphanumeric value 0..44 (ISO/IEC 18004, Table 5); 0 for others.
  static std::int32_t AlphanumericValue(std::uint8_t b);
  // A byte pair that Kanji mode can carry (a superset of the Shift JIS ranges:
  // trail bytes 0x7F and 0xFD..0xFF pass after the lead bytes 0x81..0xEA).
  static bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail);

  // The stream of data[0 .. n-1] for the version class of `version` (any
  // value: below 10 is class 1, 10..26 class 2, above 26 class 3).  Returns
  // its length in bits, the 4-bit terminator included.  measureOnly writes
  // nothing; otherwise the stream goes to bits[0 .. result-1], which the
  // caller makes large enough (bits null: nothing is written, result 0).
  // n <= 0 or null data: the terminator alone, 4 bits, written to bits[0..3]
  // in both kinds of call when bits is not null.
  static std::int32_t BuildDataBits(std::uint8_t* bits, const std::uint8_t* data, std::int32_t n,
                                    std::int32_t version, bool measureOnly);

  // A lower bound of the data bits (terminator excluded) of every stream of
  // data[0 .. n-1] in any version class: no mode carries a digit in less than
  // 10/3 bits, another alphanumeric character in less than 11/2, a byte of a
  // Kanji pair in less than 13/2, or any other byte in less than 8.  0 for
  // n <= 0 or null data.
  static std::int32_t LeastDataBits(const std::uint8_t* data, std::int32_t n);

  // The forward pass: n rows of four states (byte, numeric, alphanumeric,
  // Kanji); empty for n <= 0 or null data.
  static std::vector<std::array<SegmentState, 4>> ForwardPass(const std::uint8_t* data,
                                                              std::int32_t n, std::int32_t version);

  // The segments BuildDataBits writes for that version class, in order;
  // empty for n <= 0 or null data.
  static std::vector<Segment> PlanSegments(const std::uint8_t* data, std::int32_t n,
                                           std::int32_t version);

  // One text's segmentation, measured and then written from the same
  // forward pass (the encoder measures per version class and writes the
  // stream of the class it chose).  Keeps the data pointer; data[0 .. n-1]
  // must stay alive and unchanged.  n <= 0 or null data: the empty text.
  DataSegmentation(const std::uint8_t* data, std::int32_t n);
  // The stream length for the class of `version` (1..40), terminator
  // included, as BuildDataBits measures it; the pass is kept for Write.
  std::int32_t Measure(std::int32_t version);
  // Writes the stream last measured to bits[0 .. result-1], the same bits
  // BuildDataBits writes; returns its length, 0 before any Measure or for
  // null bits.
  std::int32_t Write(std::uint8_t* bits) const;
  // The segments of the stream last measured (empty before any Measure).
  std::vector<Segment> Segments() const;

 private:
  const std::uint8_t* data_;
  std::int32_t n_;
  std::int32_t version_ = 0;       // class of the last Measure, 0 for none
  std::int32_t endMode_ = 0;       // mode of the cheapest last state
  std::vector<std::int8_t> pred_;  // 4 predecessor modes per position
};
