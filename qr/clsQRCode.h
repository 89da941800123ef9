#pragma once
// The QR code encoder (ISO/IEC 18004, versions 1-40, levels L/M/Q/H).
//
// Encode: bytes -> BuildDataBits (measured once per version class, then
// written) -> terminator and pad codewords -> Reed-Solomon blocks -> interleave
// -> DrawFunctionPatterns -> placement -> ApplyMask -> merge -> version and
// format information -> mdlFakeBarCode::MatrixToPicture.
//
// Versions are 1..40, levels 1..4 (L, M, Q, H), masks 0..7.  The per-version
// tables are built when the object is created and never change afterwards.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "clsFiniteField.h"
#include "clsReedSolomon.h"
#include "mdlFakeBarCode.h"

class clsQRCode {
 public:
  // Bit buffers hold one bit per element; the encoder allocates this many.
  static constexpr std::int32_t kBitBufferSize = 32768;
  static constexpr std::int32_t kBlockBufferSize = 256;

  // Segment modes, in their tie-break order (lower index wins on equal cost).
  enum Mode : std::int32_t { kByte = 0, kNumeric = 1, kAlphanumeric = 2, kKanji = 3 };

  // One segment of a data bit stream: mode, first byte, number of characters
  // (a Kanji character is a byte pair).
  struct Segment {
    std::int32_t mode;
    std::int32_t start;
    std::int32_t count;
  };

  // One state of the segmentation's forward pass (-1 predecessor opens the
  // stream; kImpossibleCost marks a state the byte cannot be in).
  struct SegmentState {
    std::int32_t predecessor;
    std::int32_t cost;
    std::int32_t run;
  };
  static constexpr std::int32_t kImpossibleCost = 0x70000000;

  // What one encoding produced, for tools and tests; Encode itself only
  // returns the picture.
  struct Symbol {
    std::int32_t version;
    std::int32_t ecLevel;
    std::int32_t mask;
    std::int32_t dataBits;                // BuildDataBits' count, terminator included
    std::vector<Segment> segments;        // the segmentation written
    std::vector<std::uint8_t> codewords;  // interleaved data + EC codewords
    std::vector<std::uint8_t> matrix;     // finished function matrix, side SymbolSize + 3
    std::int32_t Side() const { return version * 4 + 17; }
    std::uint8_t Module(int x, int y) const {
      return matrix[static_cast<std::size_t>(y) * (Side() + 3) + x];
    }
  };

  clsQRCode();

  // Encodes data[0 .. length-1].  length <= 0 encodes an empty message.
  // version 0 or > 40 picks the smallest that fits, 1..40 fixes it, < 0 gives
  // no picture.  ecLevel outside 1..4 means 2 (M); mask outside 0..7 means 0.
  // Returns a (SymbolSize + 8)-pixel square picture with a 4-module quiet
  // zone, or none when the data does not fit.  Never throws.
  mdlFakeBarCode::PicturePtr Encode(const std::uint8_t* data, std::int32_t length,
                                    std::int32_t version, std::int32_t ecLevel, std::int32_t mask);

  // The same encoding, returning the symbol's parts instead of a picture.
  std::optional<Symbol> EncodeSymbol(const std::uint8_t* data, std::int32_t length,
                                     std::int32_t version, std::int32_t ecLevel, std::int32_t mask);

  // --- version functions (v in 1..40) ---
  static std::int32_t SymbolSize(std::int32_t v) { return 4 * v + 17; }
  static std::int32_t AlignmentPositionCount(std::int32_t v) { return v <= 1 ? 1 : v / 7 + 2; }
  static std::int32_t DataModuleCount(std::int32_t v);
  static std::int32_t CodewordCount(std::int32_t v) { return DataModuleCount(v) / 8; }
  // Data codewords of version v at level 1..4.
  std::int32_t DataCapacity(std::int32_t v, std::int32_t level) const;
  std::int32_t BlockCount(std::int32_t level, std::int32_t v) const {
    return blockCount_[level][v];
  }
  std::int32_t EcCodewords(std::int32_t level, std::int32_t v) const {
    return ecCodewords_[level][v];
  }
  std::int32_t AlignSpacing(std::int32_t v) const { return alignSpacing_[v]; }
  std::int32_t BitWeight(std::int32_t i) const { return bitWeight_[i]; }

  // --- data segmentation and bit stream ---
  // 1 digit, 2 other alphanumeric character, 0 anything else.
  static std::int32_t CharClass(std::uint8_t b);
  // The alphanumeric value 0..44 (ISO/IEC 18004, Table 5); 0 for others.
  static std::int32_t AlphanumericValue(std::uint8_t b);
  // A byte pair that Kanji mode can carry (a superset of the Shift JIS ranges).
  static bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail);
  // Shortest stream of data[0 .. n-1] for the version class of `version`.
  // measureOnly: returns its bit count, terminator included, and writes
  // nothing (except for n <= 0); otherwise writes it into bits[0 ..] too.
  // The caller keeps a written stream within its buffer.
  std::int32_t BuildDataBits(std::uint8_t* bits, const std::uint8_t* data, std::int32_t n,
                             std::int32_t version, bool measureOnly) const;
  // The forward pass: n rows of four states (byte, numeric, alnum, Kanji).
  static std::vector<std::array<SegmentState, 4>> ForwardPass(const std::uint8_t* data,
                                                              std::int32_t n, std::int32_t version);
  // The segments BuildDataBits writes for that version class.
  static std::vector<Segment> PlanSegments(const std::uint8_t* data, std::int32_t n,
                                           std::int32_t version);

  // --- symbol matrix and masking ---
  // Draws the function patterns of version 1..40 into an all-zero matrix of
  // side SymbolSize(v) + 3 (0 free, 1 dark, 2 light); other versions: nothing.
  void DrawFunctionPatterns(std::uint8_t* matrix, std::int32_t version) const;
  // Inverts the modules the mask selects in a side x side matrix; a mask
  // outside 0..7 is taken as 0.  Returns the mask applied.
  static std::int32_t ApplyMask(std::uint8_t* matrix, std::int32_t side, std::int32_t mask);
  // The BCH check bits of value (ISO/IEC 18004, Annex C and D).
  static std::int32_t BchRemainder(std::int32_t value, std::int32_t generator, std::int32_t top,
                                   std::int32_t steps);

 private:
  // EncodeSymbol's work; listSegments false leaves Symbol::segments empty
  // (Encode needs no segment list, and making one costs a segmentation pass).
  std::optional<Symbol> MakeSymbol(const std::uint8_t* data, std::int32_t length,
                                   std::int32_t version, std::int32_t ecLevel, std::int32_t mask,
                                   bool listSegments);
  void PlaceCodewords(std::uint8_t* data, const std::uint8_t* function, std::int32_t version,
                      const std::uint8_t* bits, std::int32_t bitCount) const;
  void WriteVersionInfo(std::uint8_t* matrix, std::int32_t version) const;
  void WriteFormatInfo(std::uint8_t* matrix, std::int32_t version, std::int32_t ecLevel,
                       std::int32_t mask) const;

  std::shared_ptr<clsFiniteField> field_;
  std::unique_ptr<clsReedSolomon> coder_;
  std::array<std::array<std::uint8_t, 41>, 5> blockCount_{};
  std::array<std::array<std::uint8_t, 41>, 5> ecCodewords_{};
  std::array<std::uint8_t, 41> alignSpacing_{};
  std::array<std::int32_t, 18> bitWeight_{};
};
