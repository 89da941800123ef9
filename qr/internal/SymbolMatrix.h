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

#include <cstdint>
#include <vector>

namespace kestrune {

// All static: the tables it uses are worked out when compiling, and each
// version's layout once, on that version's first symbol.
class SymbolMatrix {
 public:
  // --- version functions (v in 1..40) ---
  static std::int32_t SymbolSize(std::int32_t v) { return 4 * v + 17; }
  // Alignment centre coordinates along one side: 1 for v <= 1, else v / 7 + 2.
  static std::int32_t AlignmentPositionCount(std::int32_t v) { return v <= 1 ? 1 : v / 7 + 2; }
  // Modules left for codewords and remainder bits (208 for v 1, 29648 for v 40).
  static std::int32_t DataModuleCount(std::int32_t v);
  // Distance between adjacent alignment centres (255 for versions 1..6).
  static std::int32_t AlignSpacing(std::int32_t v);

  // Draws the function patterns of version 1..40 into an all-zero function
  // matrix (0 free, 1 dark, 2 light); other versions or a null matrix: nothing.
  static void DrawFunctionPatterns(std::uint8_t* matrix, std::int32_t version);

  // Builds the finished symbol of version 1..40 into matrix (side
  // SymbolSize(version) + 3, any contents): the function patterns, the
  // codewords[0 .. CodewordCount-1] placed in the order of ISO/IEC 18004
  // 7.7.3 with the remainder modules light, the data mask, and the version
  // and format information for level 1..4.  A mask outside 0..7 is taken as
  // 0.  Returns the mask applied; other versions or null pointers: nothing.
  static std::int32_t BuildSymbol(std::uint8_t* matrix, std::int32_t version, std::int32_t ecLevel,
                                  const std::uint8_t* codewords, std::int32_t mask);

  // The same symbol straight into the picture of Encode: pixels becomes the
  // (SymbolSize + 8)-square raster, the symbol at 4, 4 in a light margin.
  static std::int32_t BuildPicture(std::vector<std::uint8_t>& pixels, std::int32_t version,
                                   std::int32_t ecLevel, const std::uint8_t* codewords,
                                   std::int32_t mask);

  // Inverts the modules the mask selects in a side x side matrix; a mask
  // outside 0..7 is taken as 0.  Returns the mask applied.  Null: nothing.
  static std::int32_t ApplyMask(std::uint8_t* matrix, std::int32_t side, std::int32_t mask);

  // Writes the 15-bit format information for level 1..4 (L, M, Q, H) and mask
  // 0..7 into the merged matrix.
  static void WriteFormatInfo(std::uint8_t* matrix, std::int32_t version, std::int32_t ecLevel,
                              std::int32_t mask);

  // The BCH check bits of value: `steps` times, double it and, when the `top`
  // bit is set, reduce by the generator (ISO/IEC 18004, Annex C and D).
  static constexpr std::int32_t BchRemainder(std::int32_t value, std::int32_t generator,
                                             std::int32_t top, std::int32_t steps) {
    for (std::int32_t k = 0; k < steps; ++k) {
      value <<= 1;
      if (value & top) value = (value ^ generator) & (top - 1);
    }
    return value;
  }
};

}  // namespace kestrune
