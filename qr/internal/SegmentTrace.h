// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From the cost pass to the segment list: the cheapest path traced back and
// cut into segments.

#include <cstdint>

#include "QrSegment.h"
#include "SegmentPass.h"

namespace kestrune::segmentation {

// The segments of the pass whose predecessors are pred (n >= 1 positions)
// and whose cheapest last state has mode endMode: that path traced back, cut
// where the mode changes and where a segment reaches its longest.  Nothing if
// the trace breaks (it cannot: only Kanji pairs are marked Kanji, and only
// the first character opens the stream).  The segments go to
// out[0 .. result-1], which has room for n (no segment is empty); 0 where
// the trace breaks.
std::int32_t TraceSegments(const std::int8_t* pred, std::int32_t endMode, std::int32_t n,
                           const ClassCosts& c, QrSegment* out);

}  // namespace kestrune::segmentation
