// SPDX-License-Identifier: GPL-3.0-or-later
// Tracing the cheapest path of the cost pass back into segments.

#include "SegmentTrace.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "FastPaths.h"

namespace kestrune::segmentation {

std::int32_t TraceSegments(const std::int8_t* pred, std::int32_t endMode, std::int32_t n,
                           const ClassCosts& c, QrSegment* out) {
  // Back along the path, one run of positions of one mode at a time (the
  // runs come out last first); a Kanji state covers two positions.  Each run
  // is cut where a segment reaches its longest, from its start; its pieces go
  // in last first too, and one reversal at the end puts everything in order,
  // so no list of runs is kept.
  std::int32_t count = 0;
  const auto cutRun = [out, &count, &c](std::int32_t mode, std::int32_t start, std::int32_t end) {
    if (end <= start) return;
    const std::int32_t maxBytes = mode == kKanji ? 2 * c.longest[mode] : c.longest[mode];
    for (std::int32_t s = start + (end - start - 1) / maxBytes * maxBytes; s >= start;
         s -= maxBytes) {
      const std::int32_t len = std::min(maxBytes, end - s);
      out[count++] = {mode, s, mode == kKanji ? len / 2 : len};
    }
  };
  std::int32_t p = n - 1;
  std::int32_t m = endMode;
  std::int32_t runEnd = n;
  for (;;) {
    // Along a run of one mode other than Kanji each state comes from its
    // own mode: m stays fixed there, so the loads need not wait for each
    // other.
    if (m != kKanji) {
      // Four positions (16 bytes) at a time while all four come from m.
      const std::uint64_t mask = 0x000000FF000000FFull << (8 * m);
      const std::uint64_t same = (0x0000000100000001ull * static_cast<std::uint64_t>(m)) << (8 * m);
      while (kLittleEndianWords && p >= 4) {
        std::uint64_t low, high;  // positions p-3, p-2 and p-1, p
        std::memcpy(&low, pred + 4 * (p - 3), 8);
        std::memcpy(&high, pred + 4 * (p - 1), 8);
        if ((low & mask) != same || (high & mask) != same) break;
        p -= 4;
      }
      const std::int8_t* const own = pred + m;
      while (p > 0 && own[4 * p] == m) --p;
    }
    const std::int32_t from = pred[4 * p + m];
    if (m == kKanji && p == 0) return 0;
    p -= m == kKanji ? 2 : 1;
    if (p < 0) break;
    if (from < 0) return 0;
    if (from != m) {
      cutRun(m, p + 1, runEnd);
      runEnd = p + 1;
      m = from;
    }
  }
  cutRun(m, 0, runEnd);
  std::reverse(out, out + count);
  return count;
}

}  // namespace kestrune::segmentation
