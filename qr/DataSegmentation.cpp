// The data bit stream (ISO/IEC 18004, 7.4): the cheapest segmentation of the
// input into numeric, alphanumeric, byte and Kanji segments for one version
// class, found by a forward pass over the input positions, then written.

#include <algorithm>
#include <vector>

#include "clsQRCode.h"

namespace {

using State = clsQRCode::SegmentState;
constexpr std::int32_t kImpossible = clsQRCode::kImpossibleCost;

// Count-field widths per version class (ISO/IEC 18004, Table 3), by mode
// index: byte, numeric, alphanumeric, Kanji.
constexpr std::int32_t kCountBits[3][4] = {{8, 10, 9, 8}, {16, 12, 11, 10}, {16, 14, 13, 12}};
// Bits of the first character of a segment, by mode index.
constexpr std::int32_t kFirstCharBits[4] = {8, 4, 6, 13};
constexpr std::int32_t kModeIndicator[4] = {0b0100, 0b0001, 0b0010, 0b1000};

struct ClassCosts {
  std::int32_t open[4];     // 4-bit mode + count field + first character
  std::int32_t longest[4];  // largest count the field carries
  std::int32_t countBits[4];
};

int VersionClass(std::int32_t version) {
  return version < 10 ? 0 : (version <= 26 ? 1 : 2);
}

ClassCosts CostsFor(std::int32_t version) {
  ClassCosts c{};
  const int cls = VersionClass(version);
  for (int m = 0; m < 4; ++m) {
    c.countBits[m] = kCountBits[cls][m];
    c.open[m] = 4 + c.countBits[m] + kFirstCharBits[m];
    c.longest[m] = (1 << c.countBits[m]) - 1;
  }
  return c;
}

// Bits added by one more character of mode M after a run of `run` of them.
template <int M>
inline std::int32_t ContinueCost(std::int32_t run) {
  if constexpr (M == clsQRCode::kNumeric) {
    return static_cast<std::uint32_t>(run) % 3 == 0 ? 4 : 3;  // runs are never negative
  } else if constexpr (M == clsQRCode::kAlphanumeric) {
    return run % 2 == 0 ? 6 : 5;
  } else if constexpr (M == clsQRCode::kKanji) {
    return 13;
  } else {
    return 8;
  }
}

// The candidate for a state of mode M reached from the state of mode J: it
// continues that segment when J is M and the segment is not yet full, and
// opens a new one otherwise.
template <int M, int J>
inline State Candidate(const State* from, const ClassCosts& c) {
  const State& p = from[J];
  if constexpr (J == M) {
    if (p.run < c.longest[M]) return {J, p.cost + ContinueCost<M>(p.run), p.run + 1};
  }
  return {J, p.cost + c.open[M], 1};
}

// A later candidate replaces the best only when strictly cheaper, so the
// lowest predecessor mode wins a tie.
inline void KeepCheaper(State& best, const State& candidate) {
  if (candidate.cost < best.cost) best = candidate;
}

// The best state of mode M reached from the four states `from`.  The four
// predecessors are written out so that every mode test is settled when
// compiling: this runs up to four times per input byte and pass.
template <int M>
inline State Relax(const State* from, const ClassCosts& c) {
  State best = Candidate<M, 0>(from, c);
  KeepCheaper(best, Candidate<M, 1>(from, c));
  KeepCheaper(best, Candidate<M, 2>(from, c));
  KeepCheaper(best, Candidate<M, 3>(from, c));
  return best;
}

constexpr State kImpossibleState{0, kImpossible, 0};

// Computes the four states of position i into out, from the rows of
// positions i-1 and i-2 (null where they do not exist).
inline void Step(const std::uint8_t* data, std::int32_t i, const State* prev1, const State* prev2,
                 const ClassCosts& c, State* out) {
  const std::int32_t cls = clsQRCode::CharClass(data[i]);
  if (i == 0) {
    out[0] = {-1, c.open[0], 1};
    out[1] = cls == 1 ? State{-1, c.open[1], 1} : kImpossibleState;
    out[2] = cls != 0 ? State{-1, c.open[2], 1} : kImpossibleState;
    out[3] = kImpossibleState;
    return;
  }
  out[0] = Relax<clsQRCode::kByte>(prev1, c);
  out[1] = cls == 1 ? Relax<clsQRCode::kNumeric>(prev1, c) : kImpossibleState;
  out[2] = cls != 0 ? Relax<clsQRCode::kAlphanumeric>(prev1, c) : kImpossibleState;
  if (clsQRCode::IsKanjiPair(data[i - 1], data[i])) {
    out[3] = i == 1 ? State{-1, c.open[3], 1} : Relax<clsQRCode::kKanji>(prev2, c);
  } else {
    out[3] = kImpossibleState;
  }
}

// Lowest cost among four states; the lower mode index wins a tie.
inline int BestMode(const State* row) {
  int best = 0;
  for (int m = 1; m < 4; ++m) {
    if (row[m].cost < row[best].cost) best = m;
  }
  return best;
}

// Writes `count` bits of value, most significant first.
inline std::uint8_t* PutBits(std::uint8_t* out, std::uint32_t value, int count) {
  for (int b = count - 1; b >= 0; --b) *out++ = static_cast<std::uint8_t>((value >> b) & 1u);
  return out;
}

std::int32_t KanjiValue(std::uint8_t lead, std::uint8_t trail) {
  const std::int32_t base = lead <= 0x9F ? 0x81 : 0xC1;
  return (lead - base) * 0xC0 + (trail - 0x40);
}

}  // namespace

std::int32_t clsQRCode::CharClass(std::uint8_t b) {
  if (b >= '0' && b <= '9') return 1;
  if (b >= 'A' && b <= 'Z') return 2;
  switch (b) {
    case ' ':
    case '$':
    case '%':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case ':':
      return 2;
    default:
      return 0;
  }
}

std::int32_t clsQRCode::AlphanumericValue(std::uint8_t b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'Z') return b - 'A' + 10;
  switch (b) {
    case ' ':
      return 36;
    case '$':
      return 37;
    case '%':
      return 38;
    case '*':
      return 39;
    case '+':
      return 40;
    case '-':
      return 41;
    case '.':
      return 42;
    case '/':
      return 43;
    case ':':
      return 44;
    default:
      return 0;
  }
}

bool clsQRCode::IsKanjiPair(std::uint8_t lead, std::uint8_t trail) {
  if (trail < 0x40) return false;
  if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA)) return true;
  return lead == 0xEB && trail <= 0xBF;
}

std::vector<std::array<clsQRCode::SegmentState, 4>> clsQRCode::ForwardPass(const std::uint8_t* data,
                                                                           std::int32_t n,
                                                                           std::int32_t version) {
  std::vector<std::array<SegmentState, 4>> table;
  if (n <= 0 || data == nullptr) return table;
  const ClassCosts c = CostsFor(version);
  table.resize(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    Step(data, i, i >= 1 ? table[i - 1].data() : nullptr, i >= 2 ? table[i - 2].data() : nullptr, c,
         table[i].data());
  }
  return table;
}

std::vector<clsQRCode::Segment> clsQRCode::PlanSegments(const std::uint8_t* data, std::int32_t n,
                                                        std::int32_t version) {
  std::vector<Segment> segments;
  if (n <= 0 || data == nullptr) return segments;
  const auto table = ForwardPass(data, n, version);
  const ClassCosts c = CostsFor(version);

  // Trace back the cheapest path, marking each position with its mode.
  std::vector<std::uint8_t> marks(static_cast<std::size_t>(n));
  std::int32_t p = n - 1;
  std::int32_t m = BestMode(table[p].data());
  for (;;) {
    const std::int32_t pred = table[p][m].predecessor;
    marks[p] = static_cast<std::uint8_t>(m);
    if (m == kKanji) {
      if (p == 0) return {};  // cannot happen: a Kanji state needs a pair
      marks[p - 1] = kKanji;
      p -= 2;
    } else {
      p -= 1;
    }
    if (p < 0) break;
    if (pred < 0) return {};  // cannot happen: only position 0 opens the stream
    m = pred;
  }

  // Cut where the mode changes, and where a segment reaches its longest.
  for (std::int32_t s = 0; s < n;) {
    const std::int32_t mode = marks[s];
    const std::int32_t maxBytes = mode == kKanji ? 2 * c.longest[mode] : c.longest[mode];
    std::int32_t len = 1;
    while (s + len < n && marks[s + len] == mode && len < maxBytes) ++len;
    segments.push_back({mode, s, mode == kKanji ? len / 2 : len});
    s += len;
  }
  return segments;
}

std::int32_t clsQRCode::BuildDataBits(std::uint8_t* bits, const std::uint8_t* data, std::int32_t n,
                                      std::int32_t version, bool measureOnly) const {
  if (n <= 0 || data == nullptr) {
    if (bits != nullptr) std::fill(bits, bits + 4, std::uint8_t{0});
    return 4;
  }
  const ClassCosts c = CostsFor(version);

  if (measureOnly) {
    // Only the cost is wanted: keep the last three rows instead of n.
    State rows[3][4]{};
    State* prev2 = rows[0];
    State* prev1 = rows[1];
    State* current = rows[2];
    for (std::int32_t i = 0; i < n; ++i) {
      Step(data, i, prev1, prev2, c, current);
      State* const oldest = prev2;
      prev2 = prev1;
      prev1 = current;
      current = oldest;
    }
    return prev1[BestMode(prev1)].cost + 4;
  }

  if (bits == nullptr) return 0;
  const std::vector<Segment> segments = PlanSegments(data, n, version);
  if (segments.empty()) return 0;
  std::uint8_t* out = bits;
  for (const Segment& seg : segments) {
    const std::uint8_t* in = data + seg.start;
    out = PutBits(out, kModeIndicator[seg.mode], 4);
    out = PutBits(out, static_cast<std::uint32_t>(seg.count), c.countBits[seg.mode]);
    switch (seg.mode) {
      case kNumeric: {
        std::int32_t k = 0;
        for (; k + 3 <= seg.count; k += 3) {
          out =
              PutBits(out, (in[k] & 0x0F) * 100 + (in[k + 1] & 0x0F) * 10 + (in[k + 2] & 0x0F), 10);
        }
        if (seg.count - k == 2) out = PutBits(out, (in[k] & 0x0F) * 10 + (in[k + 1] & 0x0F), 7);
        if (seg.count - k == 1) out = PutBits(out, in[k] & 0x0F, 4);
        break;
      }
      case kAlphanumeric: {
        std::int32_t k = 0;
        for (; k + 2 <= seg.count; k += 2) {
          out = PutBits(out, AlphanumericValue(in[k]) * 45 + AlphanumericValue(in[k + 1]), 11);
        }
        if (k < seg.count) out = PutBits(out, AlphanumericValue(in[k]), 6);
        break;
      }
      case kKanji:
        for (std::int32_t k = 0; k < seg.count; ++k) {
          const std::uint8_t lead = in[2 * k];
          if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEB))) return 0;
          out = PutBits(out, KanjiValue(lead, in[2 * k + 1]), 13);
        }
        break;
      default:
        for (std::int32_t k = 0; k < seg.count; ++k) out = PutBits(out, in[k], 8);
        break;
    }
  }
  out = PutBits(out, 0, 4);  // terminator, always whole here
  return static_cast<std::int32_t>(out - bits);
}
