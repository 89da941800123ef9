// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The geometry of a QR symbol (ISO/IEC 18004, 7.7-7.10): function patterns,
// codeword placement, the eight data masks, the merge of the two matrices,
// and the format and version information.
//
// A symbol of version v (1..40) has side n = 4v + 17 and is built in two
// matrices of one byte per module, rows from the top, x adjacent in memory:
//   - the function matrix, side n + 3 (a multiple of 4, so each row is whole
//     32-bit words; the 3 extra columns and rows stay 0): 0 free, 1 dark,
//     2 light while drawn; 0 light, 1 dark once merged;
//   - the data matrix, side n: the placed and masked codeword bits.

#include <array>
#include <cstdint>

class SymbolMatrix {
 public:
  // Builds the alignment spacing table.
  SymbolMatrix();

  // --- version functions (v in 1..40) ---
  static std::int32_t SymbolSize(std::int32_t v) { return 4 * v + 17; }
  // Alignment centre coordinates along one side: 1 for v <= 1, else v / 7 + 2.
  static std::int32_t AlignmentPositionCount(std::int32_t v) { return v <= 1 ? 1 : v / 7 + 2; }
  // Modules left for codewords and remainder bits (208 for v 1, 29648 for v 40).
  static std::int32_t DataModuleCount(std::int32_t v);
  // Distance between adjacent alignment centres (255 for versions 1..6).
  std::int32_t AlignSpacing(std::int32_t v) const { return alignSpacing_[v]; }

  // Draws the function patterns of version 1..40 into an all-zero function
  // matrix (0 free, 1 dark, 2 light); other versions or a null matrix: nothing.
  void DrawFunctionPatterns(std::uint8_t* matrix, std::int32_t version) const;

  // Fills the data matrix of a version 1..40 from the drawn function matrix:
  // bits[0 .. bitCount-1] go, in the placement order of ISO/IEC 18004 7.7.3,
  // into the free modules; the free modules left over (the remainder bits)
  // and all other cells become 0.  bitCount is at most DataModuleCount(v).
  static void PlaceCodewords(std::uint8_t* data, const std::uint8_t* function, std::int32_t version,
                             const std::uint8_t* bits, std::int32_t bitCount);

  // PlaceCodewords and then ApplyMask(data, SymbolSize(version), mask), the
  // same cells, in one pass for mask 0.  Returns the mask applied (a mask
  // outside 0..7 is taken as 0); other versions or null matrices: nothing
  // placed.
  static std::int32_t PlaceMaskedCodewords(std::uint8_t* data, const std::uint8_t* function,
                                           std::int32_t version, const std::uint8_t* bits,
                                           std::int32_t bitCount, std::int32_t mask);

  // Inverts the modules the mask selects in a side x side matrix; a mask
  // outside 0..7 is taken as 0.  Returns the mask applied.  Null: nothing.
  static std::int32_t ApplyMask(std::uint8_t* matrix, std::int32_t side, std::int32_t mask);

  // Merges the data matrix into the function matrix: every function module
  // keeps its colour (light 2 becomes 0), every free one takes the data bit.
  static void Merge(std::uint8_t* function, const std::uint8_t* data, std::int32_t version);

  // Writes the 18-bit version information (versions 7..40) into the merged
  // matrix; nothing for versions below 7.
  static void WriteVersionInfo(std::uint8_t* matrix, std::int32_t version);

  // Writes the 15-bit format information for level 1..4 (L, M, Q, H) and mask
  // 0..7 into the merged matrix.
  static void WriteFormatInfo(std::uint8_t* matrix, std::int32_t version, std::int32_t ecLevel,
                              std::int32_t mask);

  // The BCH check bits of value: `steps` times, double it and, when the `top`
  // bit is set, reduce by the generator (ISO/IEC 18004, Annex C and D).
  static std::int32_t BchRemainder(std::int32_t value, std::int32_t generator, std::int32_t top,
                                   std::int32_t steps);

 private:
  std::array<std::uint8_t, 41> alignSpacing_{};
};
