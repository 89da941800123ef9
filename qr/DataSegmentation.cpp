// SPDX-License-Identifier: GPL-3.0-or-later
// The data bit stream (ISO/IEC 18004, 7.4): the cheapest segmentation of the
// input into numeric, alphanumeric, byte and Kanji segments for one version
// class, found by a forward pass over the input positions, then written.

#include "DataSegmentation.h"

#include <algorithm>
#include <cstring>

#include "BitBuffer.h"

namespace {

using Mode = DataSegmentation::Mode;
constexpr std::int32_t kImpossible = DataSegmentation::kImpossibleCost;
constexpr std::int32_t kByte = DataSegmentation::kByte;
constexpr std::int32_t kNumeric = DataSegmentation::kNumeric;
constexpr std::int32_t kAlphanumeric = DataSegmentation::kAlphanumeric;
constexpr std::int32_t kKanji = DataSegmentation::kKanji;

// Count-field widths per version class (ISO/IEC 18004, Table 3), by mode
// index: byte, numeric, alphanumeric, Kanji.
constexpr std::int32_t kCountBits[3][4] = {{8, 10, 9, 8}, {16, 12, 11, 10}, {16, 14, 13, 12}};
// Bits of the first character of a segment, by mode index.
constexpr std::int32_t kFirstCharBits[4] = {8, 4, 6, 13};
constexpr std::int32_t kModeIndicator[4] = {0b0100, 0b0001, 0b0010, 0b1000};

// CharClass and the lead-byte half of IsKanjiPair as tables: the forward
// pass asks both for every byte.  Kanji leads: 1 any trail from 0x40, 2 only
// trails 0x40..0xBF (lead 0xEB).
struct ByteTables {
  std::uint8_t charClass[256];
  std::uint8_t kanjiLead[256];
};

constexpr ByteTables MakeByteTables() {
  ByteTables t{};
  for (int b = 0; b < 256; ++b) {
    if (b >= '0' && b <= '9') {
      t.charClass[b] = 1;
    } else if ((b >= 'A' && b <= 'Z') || b == ' ' || b == '$' || b == '%' || b == '*' || b == '+' ||
               b == '-' || b == '.' || b == '/' || b == ':') {
      t.charClass[b] = 2;
    }
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA)) t.kanjiLead[b] = 1;
  }
  t.kanjiLead[0xEB] = 2;
  return t;
}

constexpr ByteTables kTables = MakeByteTables();

inline bool KanjiPair(std::uint8_t lead, std::uint8_t trail) {
  const std::uint8_t kind = kTables.kanjiLead[lead];
  return trail >= 0x40 && (kind == 1 || (kind == 2 && trail <= 0xBF));
}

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

// The four states of one position, by mode index.
struct Row {
  std::int32_t cost[4];
  std::int32_t run[4];
};

// A candidate state: its cost, run and predecessor mode.
struct Pick {
  std::int32_t cost;
  std::int32_t run;
  std::int32_t from;
};

// The cheaper of two openers a and b, a from the lower mode index: on equal
// cost the lower index wins, as trying the predecessors in order does.
inline Pick Cheaper(const Pick& a, const Pick& b) {
  return b.cost < a.cost ? b : a;
}

inline Pick Opener(const Row& r, std::int32_t mode) {
  return {r.cost[mode], 1, mode};
}

// The state of mode M reached from `from`.  Every predecessor other than M
// opens a new segment, so among them only the cheapest matters; `lo` and `hi`
// are the cheapest opener below and above M (cost not yet including the
// opening, null cost kImpossible when there is none).  Trying lo, then M
// itself, then hi, each replacing the best only when strictly cheaper, gives
// the same state as trying the four predecessors in order.
template <int M>
inline Pick Relax(const Row& from, const Pick& lo, const Pick& hi, const ClassCosts& c) {
  const std::int32_t open = c.open[M];
  Pick best{lo.cost + open, 1, lo.from};
  const std::int32_t run = from.run[M];
  Pick own;
  if (run < c.longest[M]) {
    std::int32_t step;
    if constexpr (M == kNumeric) {
      step = static_cast<std::uint32_t>(run) % 3 == 0 ? 4 : 3;  // runs are never negative
    } else if constexpr (M == kAlphanumeric) {
      step = run % 2 == 0 ? 6 : 5;
    } else if constexpr (M == kKanji) {
      step = 13;
    } else {
      step = 8;
    }
    own = {from.cost[M] + step, run + 1, M};
  } else {
    own = {from.cost[M] + open, 1, M};  // the segment is full: a new one opens
  }
  if (own.cost < best.cost) best = own;
  if (hi.cost + open < best.cost) best = {hi.cost + open, 1, hi.from};
  return best;
}

constexpr Pick kNone{kImpossible, 0, 0};

// One position of the forward pass: the states of position i from the rows
// of positions i-1 (p1) and i-2 (p2).  With kTrack the predecessor modes go
// to pred[0..3] (-1 where the state opens the stream).
template <bool kTrack>
inline void Step(const std::uint8_t* data, std::int32_t i, const Row& p1, const Row& p2,
                 const ClassCosts& c, Row& out, std::int8_t* pred) {
  const std::uint8_t cls = kTables.charClass[data[i]];
  auto set = [&](int m, const Pick& p) {
    out.cost[m] = p.cost;
    out.run[m] = p.run;
    if constexpr (kTrack) pred[m] = static_cast<std::int8_t>(p.from);
  };
  auto impossible = [&](int m) {
    out.cost[m] = kImpossible;
    out.run[m] = 0;
    if constexpr (kTrack) pred[m] = 0;
  };
  if (i == 0) {
    set(kByte, {c.open[kByte], 1, -1});
    if (cls == 1) {
      set(kNumeric, {c.open[kNumeric], 1, -1});
    } else {
      impossible(kNumeric);
    }
    if (cls != 0) {
      set(kAlphanumeric, {c.open[kAlphanumeric], 1, -1});
    } else {
      impossible(kAlphanumeric);
    }
    impossible(kKanji);
    return;
  }

  // Cheapest openers among the states of position i-1.
  const Pick b0 = Opener(p1, 0), b1 = Opener(p1, 1), b2 = Opener(p1, 2), b3 = Opener(p1, 3);
  const Pick min23 = Cheaper(b2, b3);
  set(kByte, Relax<kByte>(p1, kNone, Cheaper(b1, min23), c));
  if (cls == 1) {
    set(kNumeric, Relax<kNumeric>(p1, b0, min23, c));
  } else {
    impossible(kNumeric);
  }
  if (cls != 0) {
    set(kAlphanumeric, Relax<kAlphanumeric>(p1, Cheaper(b0, b1), b3, c));
  } else {
    impossible(kAlphanumeric);
  }
  // A digit is never the second byte of a Kanji pair (it lies below 0x40).
  if (cls == 1 || !KanjiPair(data[i - 1], data[i])) {
    impossible(kKanji);
  } else if (i == 1) {
    set(kKanji, {c.open[kKanji], 1, -1});
  } else {
    const Pick lo = Cheaper(Cheaper(Opener(p2, 0), Opener(p2, 1)), Opener(p2, 2));
    set(kKanji, Relax<kKanji>(p2, lo, kNone, c));
  }
}

// Step over a run of digits that follows a digit, the bulk of numeric data:
// there no position can be a Kanji state (a digit is never a pair's second
// byte), so only the three other states remain, and they are all possible.
// The choices and their order are Step's.  The states live in locals, not
// in rows: the predecessor stores go through char pointers, after which the
// compiler would have to reload everything held in memory.  `row` holds the
// state of begin - 1 on entry and that of end - 1 on return.  Not inlined,
// so that it does not crowd the registers of the general pass's loop.
template <bool kTrack, bool kKeepRows>
[[gnu::noinline]] void DigitRun(std::int32_t begin, std::int32_t end, const ClassCosts& costs,
                                Row& row, std::int8_t* pred, Row* rows) {
  const std::int32_t open0 = costs.open[kByte], open1 = costs.open[kNumeric],
                     open2 = costs.open[kAlphanumeric];
  const std::int32_t longest0 = costs.longest[kByte], longest1 = costs.longest[kNumeric],
                     longest2 = costs.longest[kAlphanumeric];
  std::int32_t c0 = row.cost[kByte], c1 = row.cost[kNumeric], c2 = row.cost[kAlphanumeric];
  std::int32_t r0 = row.run[kByte], r1 = row.run[kNumeric], r2 = row.run[kAlphanumeric];
  for (std::int32_t i = begin; i < end; ++i) {
    // Byte: its own segment, then the cheaper of the numeric and
    // alphanumeric openers (numeric on a tie).  Selections, not branches:
    // which candidate wins shifts with the digits and is hard to predict.
    const bool full0 = r0 >= longest0;
    std::int32_t cost0 = c0 + (full0 ? open0 : 8);
    std::int32_t run0 = full0 ? 1 : r0 + 1;
    std::int32_t from0 = kByte;
    const bool alnumCheaper = c2 < c1;
    const std::int32_t opened0 = (alnumCheaper ? c2 : c1) + open0;
    const bool open0Wins = opened0 < cost0;
    cost0 = open0Wins ? opened0 : cost0;
    run0 = open0Wins ? 1 : run0;
    from0 = open0Wins ? (alnumCheaper ? kAlphanumeric : kNumeric) : from0;

    // Numeric: the byte opener, its own segment, the alphanumeric opener.
    std::int32_t cost1 = c0 + open1;
    std::int32_t run1 = 1;
    std::int32_t from1 = kByte;
    const bool full1 = r1 >= longest1;
    const std::int32_t own1 =
        c1 + (full1 ? open1 : (static_cast<std::uint32_t>(r1) % 3 == 0 ? 4 : 3));
    const bool own1Wins = own1 < cost1;
    cost1 = own1Wins ? own1 : cost1;
    run1 = own1Wins && !full1 ? r1 + 1 : 1;
    from1 = own1Wins ? kNumeric : from1;
    const bool alnum1Wins = c2 + open1 < cost1;
    cost1 = alnum1Wins ? c2 + open1 : cost1;
    run1 = alnum1Wins ? 1 : run1;
    from1 = alnum1Wins ? kAlphanumeric : from1;

    // Alphanumeric: the cheaper of the byte and numeric openers (byte on a
    // tie), then its own segment.
    const bool numericCheaper = c1 < c0;
    std::int32_t cost2 = (numericCheaper ? c1 : c0) + open2;
    std::int32_t run2 = 1;
    std::int32_t from2 = numericCheaper ? kNumeric : kByte;
    const bool full2 = r2 >= longest2;
    const std::int32_t own2 = c2 + (full2 ? open2 : (r2 % 2 == 0 ? 6 : 5));
    const bool own2Wins = own2 < cost2;
    cost2 = own2Wins ? own2 : cost2;
    run2 = own2Wins && !full2 ? r2 + 1 : 1;
    from2 = own2Wins ? kAlphanumeric : from2;

    c0 = cost0, c1 = cost1, c2 = cost2;
    r0 = run0, r1 = run1, r2 = run2;
    if constexpr (kTrack) {
      std::int8_t* const p = pred + 4 * i;
      p[kByte] = static_cast<std::int8_t>(from0);
      p[kNumeric] = static_cast<std::int8_t>(from1);
      p[kAlphanumeric] = static_cast<std::int8_t>(from2);
      p[kKanji] = 0;
    }
    if constexpr (kKeepRows) rows[i] = {{c0, c1, c2, kImpossible}, {r0, r1, r2, 0}};
  }
  row = {{c0, c1, c2, kImpossible}, {r0, r1, r2, 0}};
}

// Lowest cost among the four states; the lower mode index wins a tie.
inline int BestMode(const Row& row) {
  int best = 0;
  for (int m = 1; m < 4; ++m) {
    if (row.cost[m] < row.cost[best]) best = m;
  }
  return best;
}

// Whether data[0 .. 7] are all digits: with every byte below 0x80, adding
// 0x50 sets its top bit from 0x30 on and adding 0x46 from 0x3A on, and no
// byte carries into the next.
inline bool EightDigits(const std::uint8_t* data) {
  std::uint64_t x;
  std::memcpy(&x, data, 8);
  constexpr std::uint64_t kTop = 0x8080808080808080ull;
  const std::uint64_t fromZero = x + 0x5050505050505050ull;
  const std::uint64_t pastNine = x + 0x4646464646464646ull;
  return (x & kTop) == 0 && (fromZero & ~pastNine & kTop) == kTop;
}

// Runs the forward pass over data[0 .. n-1] (n >= 1) and returns the last
// row.  With kTrack, pred receives 4 predecessor modes per position; rows,
// when not null, receives every row.
template <bool kTrack>
Row ForwardRows(const std::uint8_t* data, std::int32_t n, const ClassCosts& c, std::int8_t* pred,
                Row* rows) {
  Row ring[3]{};
  Row* p2 = &ring[0];
  Row* p1 = &ring[1];
  Row* current = &ring[2];
  for (std::int32_t i = 0; i < n; ++i) {
    if (i > 0 && kTables.charClass[data[i]] == 1 && kTables.charClass[data[i - 1]] == 1) {
      std::int32_t end = i + 1;
      while (end + 8 <= n && EightDigits(data + end)) end += 8;
      while (end < n && kTables.charClass[data[end]] == 1) ++end;
      // Keeping the rows is for ForwardPass alone; the encoder's passes get
      // a loop that has registers to spare for the states.
      if (rows != nullptr) {
        DigitRun<kTrack, true>(i, end, c, *p1, pred, rows);
      } else {
        DigitRun<kTrack, false>(i, end, c, *p1, pred, rows);
      }
      // p2 now lags more than one position behind, which is harmless: it is
      // only read for a Kanji pair ending at the next position, whose lead
      // byte would be the run's last digit, and a digit never leads a pair.
      i = end - 1;
      continue;
    }
    Step<kTrack>(data, i, *p1, *p2, c, *current, kTrack ? pred + 4 * i : nullptr);
    if (rows != nullptr) rows[i] = *current;
    Row* const oldest = p2;
    p2 = p1;
    p1 = current;
    current = oldest;
  }
  return *p1;
}

std::int32_t KanjiValue(std::uint8_t lead, std::uint8_t trail) {
  const std::int32_t base = lead <= 0x9F ? 0x81 : 0xC1;
  return (lead - base) * 0xC0 + (trail - 0x40);
}

}  // namespace

std::int32_t DataSegmentation::CharClass(std::uint8_t b) {
  return kTables.charClass[b];
}

std::int32_t DataSegmentation::AlphanumericValue(std::uint8_t b) {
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

bool DataSegmentation::IsKanjiPair(std::uint8_t lead, std::uint8_t trail) {
  return KanjiPair(lead, trail);
}

std::int32_t DataSegmentation::LeastDataBits(const std::uint8_t* data, std::int32_t n) {
  if (data == nullptr) return 0;
  // In sixths of a bit: a digit 20, another alphanumeric character 33, a
  // byte of a Kanji pair 39, any other byte 48.
  constexpr std::int32_t kSixths[3] = {48, 20, 33};
  std::int32_t sixths = 0;
  bool pairsWithPrevious = false;  // data[i-1], data[i] pass the Kanji test
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint8_t cls = kTables.charClass[data[i]];
    // Long numbers go eight digits at a time (a digit is never part of a
    // Kanji pair, so its neighbours do not matter).
    if (cls == 1 && i + 8 <= n && EightDigits(data + i)) {
      sixths += 8 * 20;
      i += 7;
      pairsWithPrevious = false;
      continue;
    }
    const bool pairsWithNext = i + 1 < n && KanjiPair(data[i], data[i + 1]);
    sixths += cls == 0 && (pairsWithPrevious || pairsWithNext) ? 39 : kSixths[cls];
    pairsWithPrevious = pairsWithNext;
  }
  return sixths / 6;
}

std::vector<std::array<DataSegmentation::SegmentState, 4>> DataSegmentation::ForwardPass(
    const std::uint8_t* data, std::int32_t n, std::int32_t version) {
  std::vector<std::array<SegmentState, 4>> table;
  if (n <= 0 || data == nullptr) return table;
  const ClassCosts c = CostsFor(version);
  std::vector<Row> rows(static_cast<std::size_t>(n));
  std::vector<std::int8_t> pred(static_cast<std::size_t>(n) * 4);
  ForwardRows<true>(data, n, c, pred.data(), rows.data());
  table.resize(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    for (int m = 0; m < 4; ++m) {
      table[i][m] = {pred[4 * i + m], rows[i].cost[m], rows[i].run[m]};
    }
  }
  return table;
}

namespace {

// The segments of the pass whose predecessors are pred and whose cheapest
// last state has mode endMode (n >= 1): that path traced back, cut where the mode changes
// and where a segment reaches its longest.  Empty if the trace breaks (it
// cannot: only Kanji pairs are marked Kanji, and only the first character
// opens the stream).
std::vector<DataSegmentation::Segment> TraceSegments(const std::vector<std::int8_t>& pred,
                                                     std::int32_t endMode, std::int32_t n,
                                                     const ClassCosts& c) {
  // Back along the path, one run of positions of one mode at a time (the
  // runs come out last first); a Kanji state covers two positions.
  struct Run {
    std::int32_t mode, start, end;
  };
  std::vector<Run> runs;
  std::int32_t p = n - 1;
  std::int32_t m = endMode;
  std::int32_t runEnd = n;
  for (;;) {
    // Along a run of one mode other than Kanji each state comes from its
    // own mode: m stays fixed there, so the loads need not wait for each
    // other.
    if (m != kKanji) {
      const std::int8_t* const own = pred.data() + m;
      while (p > 0 && own[4 * p] == m) --p;
    }
    const std::int32_t from = pred[4 * p + m];
    if (m == kKanji && p == 0) return {};
    p -= m == kKanji ? 2 : 1;
    if (p < 0) break;
    if (from < 0) return {};
    if (from != m) {
      runs.push_back({m, p + 1, runEnd});
      runEnd = p + 1;
      m = from;
    }
  }
  runs.push_back({m, 0, runEnd});

  // Each run is cut where a segment reaches its longest, from its start.
  std::vector<DataSegmentation::Segment> segments;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    const std::int32_t maxBytes =
        run->mode == kKanji ? 2 * c.longest[run->mode] : c.longest[run->mode];
    for (std::int32_t s = run->start; s < run->end; s += maxBytes) {
      const std::int32_t len = std::min(maxBytes, run->end - s);
      segments.push_back({run->mode, s, run->mode == kKanji ? len / 2 : len});
    }
  }
  return segments;
}

// Writes the segments of data and the terminator into bits; returns the
// stream's length, or 0 for no segments or a Kanji segment on a byte that
// cannot lead a pair (neither can happen).
std::int32_t WriteSegments(std::uint8_t* bits, const std::uint8_t* data,
                           const std::vector<DataSegmentation::Segment>& segments,
                           const ClassCosts& c) {
  if (segments.empty()) return 0;
  std::uint8_t* out = bits;
  for (const DataSegmentation::Segment& seg : segments) {
    const std::uint8_t* in = data + seg.start;
    out = BitBuffer::PutBits(out, kModeIndicator[seg.mode], 4);
    out = BitBuffer::PutBits(out, static_cast<std::uint32_t>(seg.count), c.countBits[seg.mode]);
    switch (seg.mode) {
      case kNumeric: {
        std::int32_t k = 0;
        for (; k + 3 <= seg.count; k += 3) {
          out = BitBuffer::PutBits(
              out, (in[k] & 0x0F) * 100 + (in[k + 1] & 0x0F) * 10 + (in[k + 2] & 0x0F), 10);
        }
        if (seg.count - k == 2) {
          out = BitBuffer::PutBits(out, (in[k] & 0x0F) * 10 + (in[k + 1] & 0x0F), 7);
        }
        if (seg.count - k == 1) out = BitBuffer::PutBits(out, in[k] & 0x0F, 4);
        break;
      }
      case kAlphanumeric: {
        std::int32_t k = 0;
        for (; k + 2 <= seg.count; k += 2) {
          out = BitBuffer::PutBits(out,
                                   DataSegmentation::AlphanumericValue(in[k]) * 45 +
                                       DataSegmentation::AlphanumericValue(in[k + 1]),
                                   11);
        }
        if (k < seg.count) {
          out = BitBuffer::PutBits(out, DataSegmentation::AlphanumericValue(in[k]), 6);
        }
        break;
      }
      case kKanji:
        for (std::int32_t k = 0; k < seg.count; ++k) {
          const std::uint8_t lead = in[2 * k];
          if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEB))) return 0;
          out = BitBuffer::PutBits(out, KanjiValue(lead, in[2 * k + 1]), 13);
        }
        break;
      default:
        for (std::int32_t k = 0; k < seg.count; ++k) {
          BitBuffer::PutByte(out, in[k]);
          out += 8;
        }
        break;
    }
  }
  out = BitBuffer::PutBits(out, 0, 4);  // terminator, always whole here
  return static_cast<std::int32_t>(out - bits);
}

}  // namespace

std::vector<DataSegmentation::Segment> DataSegmentation::PlanSegments(const std::uint8_t* data,
                                                                      std::int32_t n,
                                                                      std::int32_t version) {
  if (n <= 0 || data == nullptr) return {};
  const ClassCosts c = CostsFor(version);
  // Only the predecessor modes are kept per position: four bytes, not the
  // whole state table.
  std::vector<std::int8_t> pred(static_cast<std::size_t>(n) * 4);
  const Row last = ForwardRows<true>(data, n, c, pred.data(), nullptr);
  return TraceSegments(pred, BestMode(last), n, c);
}

std::int32_t DataSegmentation::BuildDataBits(std::uint8_t* bits, const std::uint8_t* data,
                                             std::int32_t n, std::int32_t version,
                                             bool measureOnly) {
  if (n <= 0 || data == nullptr) {
    if (bits != nullptr) std::fill(bits, bits + 4, std::uint8_t{0});
    return 4;
  }
  const ClassCosts c = CostsFor(version);
  if (measureOnly) {
    const Row last = ForwardRows<false>(data, n, c, nullptr, nullptr);
    return last.cost[BestMode(last)] + 4;
  }
  if (bits == nullptr) return 0;
  return WriteSegments(bits, data, PlanSegments(data, n, version), c);
}

DataSegmentation::DataSegmentation(const std::uint8_t* data, std::int32_t n)
    : data_(n > 0 ? data : nullptr), n_(data != nullptr && n > 0 ? n : 0) {}

std::int32_t DataSegmentation::Measure(std::int32_t version) {
  version_ = version;
  if (n_ == 0) return 4;
  const ClassCosts c = CostsFor(version);
  pred_.resize(static_cast<std::size_t>(n_) * 4);
  const Row last = ForwardRows<true>(data_, n_, c, pred_.data(), nullptr);
  endMode_ = BestMode(last);
  return last.cost[endMode_] + 4;
}

std::int32_t DataSegmentation::Write(std::uint8_t* bits) const {
  if (bits == nullptr || version_ == 0) return 0;
  if (n_ == 0) {
    std::fill(bits, bits + 4, std::uint8_t{0});
    return 4;
  }
  const ClassCosts c = CostsFor(version_);
  return WriteSegments(bits, data_, TraceSegments(pred_, endMode_, n_, c), c);
}

std::vector<DataSegmentation::Segment> DataSegmentation::Segments() const {
  if (n_ == 0 || version_ == 0) return {};
  return TraceSegments(pred_, endMode_, n_, CostsFor(version_));
}
