// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error correction characteristics of ISO/IEC 18004, Table 9: for each
// level (L, M, Q, H) and version 1..40, the number of blocks and the number of
// error correction codewords per block.  Everything else about the blocks is
// derived from these two numbers.

#include <cstdint>

namespace kestrune::qrtables {
extern const std::uint8_t kEcCodewordsPerBlock[4][40];
extern const std::uint8_t kBlockCount[4][40];
}  // namespace kestrune::qrtables
