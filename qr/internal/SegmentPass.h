// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cost pass of the segmentation: for every input position and mode the
// cheapest stream of the bytes so far that ends in that mode there, with the
// mode it was reached from.  ISO/IEC 18004, 7.4 and Table 3 for the prices.

#include <cstdint>

#include "QrSegment.h"

namespace kestrune::segmentation {

inline constexpr std::int32_t kByte = kQrByte;
inline constexpr std::int32_t kNumeric = kQrNumeric;
inline constexpr std::int32_t kAlphanumeric = kQrAlphanumeric;
inline constexpr std::int32_t kKanji = kQrKanji;

// The cost of a state the byte cannot be in, above any real cost.
inline constexpr std::int32_t kImpossible = 0x70000000;

// The prices of one version class, by mode index.
struct ClassCosts {
  std::int32_t open[4];       // 4-bit mode + count field + first character
  std::int32_t longest[4];    // largest count the field carries
  std::int32_t countBits[4];  // width of the count field
};

// The prices of the class of `version`: below 10 the first, 10..26 the
// second, above 26 the third.
const ClassCosts& CostsFor(std::int32_t version);

// The four states of one position, by mode index.
struct Row {
  std::int32_t cost[4];
  std::int32_t run[4];
};

// Runs the pass over data[0 .. n-1] (n >= 1), writing 4 predecessor modes
// per position to pred (-1 where the state opens the stream, 0 where the
// byte cannot be in it), and returns the states of the last position.
Row ForwardPass(const std::uint8_t* data, std::int32_t n, const ClassCosts& c, std::int8_t* pred);

// The mode of the cheapest state; the lower mode index wins a tie.
inline std::int32_t BestMode(const Row& row) {
  std::int32_t best = 0;
  for (std::int32_t m = 1; m < 4; ++m) {
    if (row.cost[m] < row.cost[best]) best = m;
  }
  return best;
}

}  // namespace kestrune::segmentation
