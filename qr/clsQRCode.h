// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The QR code encoder (ISO/IEC 18004, versions 1-40, levels L/M/Q/H).
//
// Encode: choose the version (a fixed one measured once; else the classes
// that a lower bound of the stream leaves measured one by one, one pass per
// version class, and the smallest version that holds the stream) -> build
// the codewords (the stream written packed, terminator and pad codewords,
// each block's Reed-Solomon codewords divided straight from the data bytes,
// interleaving) -> build the picture (the version's layout copied: function
// patterns merged, mask 0's pattern on the free modules, the quiet zone
// around; the codewords placed into it, XORed into mask 0's pattern or set
// module by module under another mask; version and format information).
// EncodeSymbol does the same into the symbol's function matrix and traces
// the segments.  The stream is DataSegmentation's, the geometry
// SymbolMatrix's.
//
// Versions are 1..40, levels 1..4 (L, M, Q, H), masks 0..7.  The per-version
// tables are built when the object is created and never change afterwards.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "QrSegment.h"
#include "clsFiniteField.h"
#include "clsReedSolomon.h"
#include "mdlFakeBarCode.h"

namespace kestrune {

class DataSegmentation;

class clsQRCode {
 public:
  // Bit buffers hold one bit per element; the encoder allocates this many.
  static constexpr std::int32_t kBitBufferSize = 32768;
  static constexpr std::int32_t kBlockBufferSize = 256;
  // The most bytes any symbol carries: 7089 digits at version 40-L (even
  // all-numeric data costs 10 bits per 3 bytes, and 40-L holds 23648 data
  // bits).  Encode refuses longer data without measuring it.
  static constexpr std::int32_t kMaxDataBytes = 7089;

  // Segment modes, in their tie-break order (lower index wins on equal cost).
  static constexpr std::int32_t kByte = kQrByte;
  static constexpr std::int32_t kNumeric = kQrNumeric;
  static constexpr std::int32_t kAlphanumeric = kQrAlphanumeric;
  static constexpr std::int32_t kKanji = kQrKanji;
  using Segment = QrSegment;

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
    // Module (x, y), 0 light or 1 dark; 0 <= x, y < Side() + 3.
    std::uint8_t Module(int x, int y) const {
      return matrix[static_cast<std::size_t>(y) * (Side() + 3) + x];
    }
  };

  clsQRCode();

  // Encodes data[0 .. length-1].  length <= 0 (or null data) encodes an
  // empty message.  version 0 or > 40 picks the smallest that fits, 1..40
  // fixes it, < 0 gives no picture.  ecLevel outside 1..4 means 2 (M); mask
  // outside 0..7 means 0.  Returns a (SymbolSize + 8)-pixel square picture
  // with a 4-module quiet zone, or none when the data does not fit (or
  // memory runs out).  Never throws.
  mdlFakeBarCode::PicturePtr Encode(const std::uint8_t* data, std::int32_t length,
                                    std::int32_t version, std::int32_t ecLevel, std::int32_t mask);
  // The same over a span; a span longer than 2^31 - 1 bytes gives no picture.
  mdlFakeBarCode::PicturePtr Encode(std::span<const std::uint8_t> data, std::int32_t version,
                                    std::int32_t ecLevel, std::int32_t mask);

  // Every byte in byte mode from now on, as a reader that takes one segment
  // expects; off (the default) the cheapest segmentation.
  void SetByteModeOnly(bool on) { byteModeOnly_ = on; }

  // The same encoding, returning the symbol's parts instead of a picture
  // (with the segment list); nothing where Encode gives no picture.
  std::optional<Symbol> EncodeSymbol(const std::uint8_t* data, std::int32_t length,
                                     std::int32_t version, std::int32_t ecLevel, std::int32_t mask);

  // --- version functions (v in 1..40) ---
  static std::int32_t SymbolSize(std::int32_t v) { return 4 * v + 17; }
  // Alignment centre coordinates along one side: 1 for v <= 1, else v / 7 + 2.
  static std::int32_t AlignmentPositionCount(std::int32_t v) { return v <= 1 ? 1 : v / 7 + 2; }
  // Modules left for codewords and remainder bits (208 for v 1, 29648 for v 40).
  static std::int32_t DataModuleCount(std::int32_t v);
  // All codewords of version v, data and EC (26 for v 1, 3706 for v 40).
  static std::int32_t CodewordCount(std::int32_t v) { return DataModuleCount(v) / 8; }
  // Data codewords of version v at level 1..4.
  std::int32_t DataCapacity(std::int32_t v, std::int32_t level) const {
    return dataCapacity_[level][v];
  }
  // Reed-Solomon blocks, and EC codewords per block, at level 1..4.
  std::int32_t BlockCount(std::int32_t level, std::int32_t v) const {
    return blockCount_[level][v];
  }
  std::int32_t EcCodewords(std::int32_t level, std::int32_t v) const {
    return ecCodewords_[level][v];
  }
  // Distance between adjacent alignment centres (255 for versions 1..6).
  std::int32_t AlignSpacing(std::int32_t v) const;
  // 2^i for i in 0..17.
  std::int32_t BitWeight(std::int32_t i) const { return bitWeight_[i]; }

  // The data bit stream of data[0 .. n-1] for the version class of
  // `version`: its length in bits with the 4-bit terminator.  measureOnly
  // writes nothing, except the terminator of an empty text (n <= 0 or null
  // data); otherwise the stream goes to bits[0 .. result-1], which the caller
  // makes large enough (null bits: nothing is written).
  std::int32_t BuildDataBits(std::uint8_t* bits, const std::uint8_t* data, std::int32_t n,
                             std::int32_t version, bool measureOnly) const;

 private:
  // The chosen version and the stream length measured for it.
  struct Fit {
    std::int32_t version;
    std::int32_t dataBits;
  };

  // What MakeSymbol made besides the two buffers.
  struct Made {
    Fit fit;
    std::int32_t mask;  // the mask applied
  };

  // The work of Encode and EncodeSymbol: the symbol of the request, its
  // interleaved codewords into codewords[0 .. CodewordCount-1] and its
  // finished matrix into matrix (side SymbolSize + 3), or, where pixels is
  // not null, straight into the picture's raster there (side SymbolSize +
  // 8, the quiet zone around it); the segment list into *segments when that
  // is not null (making it costs a trace of the pass).  Nothing when the
  // data does not fit.
  std::optional<Made> MakeSymbol(const std::uint8_t* data, std::int32_t length,
                                 std::int32_t version, std::int32_t ecLevel, std::int32_t mask,
                                 std::uint8_t* codewords, std::uint8_t* matrix,
                                 std::vector<std::uint8_t>* pixels, std::vector<Segment>* segments);
  // The version for the request (the smallest that fits for 0 or > 40), or
  // nothing when the data does not fit.  The segmentation keeps the pass of
  // the last class it measured, the one chosen.
  std::optional<Fit> ChooseVersion(DataSegmentation& segmentation, std::int32_t version,
                                   std::int32_t ecLevel) const;
  // The interleaved data and EC codewords of the stream measured for `fit`
  // into codewords[0 .. CodewordCount-1]; false when the written stream is
  // not the one measured.
  bool BuildCodewords(const DataSegmentation& segmentation, const Fit& fit, std::int32_t ecLevel,
                      std::uint8_t* codewords);

  std::shared_ptr<clsFiniteField> field_;
  std::unique_ptr<clsReedSolomon> coder_;
  std::array<std::array<std::uint8_t, 41>, 5> blockCount_{};
  std::array<std::array<std::uint8_t, 41>, 5> ecCodewords_{};
  std::array<std::array<std::int16_t, 41>, 5> dataCapacity_{};
  std::array<std::int32_t, 18> bitWeight_{};
  bool byteModeOnly_ = false;
};

}  // namespace kestrune
