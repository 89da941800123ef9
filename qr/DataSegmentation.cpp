// SPDX-License-Identifier: GPL-3.0-or-later
// The data bit stream (ISO/IEC 18004, 7.4): the cheapest segmentation of the
// input into numeric, alphanumeric, byte and Kanji segments for one version
// class, found by a forward pass over the input positions, then written.

#include "DataSegmentation.h"

#include <algorithm>
#include <cstring>

#include "BitBuffer.h"

namespace kestrune {

namespace {

using Mode = DataSegmentation::Mode;
// The cost of a state the byte cannot be in, above any real cost.
constexpr std::int32_t kImpossible = 0x70000000;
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

// The character tables, by byte: the class (CharClass), the largest trail
// byte of a Kanji pair that the byte leads (0 where it leads none: the one
// place the lead ranges are written), and the byte's share of the lower
// bound in sixths of a bit (a digit 20, another alphanumeric character 33, a
// Kanji lead 30, which with its trail's share of at most 48 stays within a
// pair's 78, any other byte 48).
struct ByteTables {
  std::uint8_t charClass[256];
  std::uint8_t kanjiTrailMax[256];
  std::uint8_t leastSixths[256];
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
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA)) t.kanjiTrailMax[b] = 0xFF;
  }
  t.kanjiTrailMax[0xEB] = 0xBF;
  for (int b = 0; b < 256; ++b) {
    const std::uint8_t byClass[3] = {48, 20, 33};
    t.leastSixths[b] = t.kanjiTrailMax[b] != 0 ? 30 : byClass[t.charClass[b]];
  }
  return t;
}

constexpr ByteTables kTables = MakeByteTables();

inline bool KanjiPair(std::uint8_t lead, std::uint8_t trail) {
  return trail >= 0x40 && trail <= kTables.kanjiTrailMax[lead];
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
// of positions i-1 (p1) and i-2 (p2); the predecessor modes go to pred[0..3]
// (-1 where the state opens the stream, 0 where it is impossible).
inline void Step(const std::uint8_t* data, std::int32_t i, const Row& p1, const Row& p2,
                 const ClassCosts& c, Row& out, std::int8_t* pred) {
  const std::uint8_t cls = kTables.charClass[data[i]];
  auto set = [&](int m, const Pick& p) {
    out.cost[m] = p.cost;
    out.run[m] = p.run;
    pred[m] = static_cast<std::int8_t>(p.from);
  };
  auto impossible = [&](int m) {
    out.cost[m] = kImpossible;
    out.run[m] = 0;
    pred[m] = 0;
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
// Step's choices with the class tests and the Kanji state taken out, since
// every state but Kanji is possible there (a digit is never a pair's second
// byte).  `row` holds the state of begin - 1 on entry and that of end - 1 on
// return.  Not inlined, so that it does not crowd the registers of the
// general pass's loop.
//
// Once a position's numeric state continues its segment and the byte and
// alphanumeric states both open from it, every following digit does the
// same until the numeric segment is full: a continuing digit costs at most
// 4 bits, less than continuing a byte (8) or an alphanumeric pair (5 after
// an opening), and opening from the other states costs more than opening
// from the numeric one.  The pass then writes that outcome without trying
// the candidates.
[[gnu::noinline]] void DigitRun(std::int32_t begin, std::int32_t end, const ClassCosts& c, Row& row,
                                std::int8_t* pred) {
  Row r = row;
  bool settled = false;
  for (std::int32_t i = begin; i < end; ++i) {
    std::int8_t* const p = pred + 4 * i;
    const std::int32_t run = r.run[kNumeric];
    if (settled && run < c.longest[kNumeric]) {
      const std::int32_t from = r.cost[kNumeric];
      r = {{from + c.open[kByte], from + (static_cast<std::uint32_t>(run) % 3 == 0 ? 4 : 3),
            from + c.open[kAlphanumeric], kImpossible},
           {1, run + 1, 1, 0}};
      p[kByte] = p[kNumeric] = p[kAlphanumeric] = kNumeric;
      p[kKanji] = 0;
      continue;
    }
    const Pick b0 = Opener(r, 0), b1 = Opener(r, 1), b2 = Opener(r, 2);
    const Pick byte = Relax<kByte>(r, kNone, Cheaper(b1, b2), c);
    const Pick numeric = Relax<kNumeric>(r, b0, b2, c);
    const Pick alnum = Relax<kAlphanumeric>(r, Cheaper(b0, b1), kNone, c);
    r = {{byte.cost, numeric.cost, alnum.cost, kImpossible}, {byte.run, numeric.run, alnum.run, 0}};
    p[kByte] = static_cast<std::int8_t>(byte.from);
    p[kNumeric] = static_cast<std::int8_t>(numeric.from);
    p[kAlphanumeric] = static_cast<std::int8_t>(alnum.from);
    p[kKanji] = 0;
    settled = byte.from == kNumeric && byte.run == 1 && alnum.from == kNumeric && alnum.run == 1 &&
              numeric.from == kNumeric && numeric.run > 1;
  }
  row = r;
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

// Whether a row's only possible state is the byte state.
inline bool OnlyByte(const Row& row) {
  return row.cost[kNumeric] == kImpossible && row.cost[kAlphanumeric] == kImpossible &&
         row.cost[kKanji] == kImpossible;
}

// Whether position i >= 1 can only be a byte: no digit or other
// alphanumeric character, and no Kanji pair with the byte before.
inline bool ByteOnly(const std::uint8_t* data, std::int32_t i) {
  return kTables.charClass[data[i]] == 0 && !KanjiPair(data[i - 1], data[i]);
}

// Runs the forward pass over data[0 .. n-1] (n >= 1), writing 4 predecessor
// modes per position to pred, and returns the last row.
Row ForwardRows(const std::uint8_t* data, std::int32_t n, const ClassCosts& c, std::int8_t* pred) {
  Row ring[3]{};
  Row* p2 = &ring[0];
  Row* p1 = &ring[1];
  Row* current = &ring[2];
  for (std::int32_t i = 0; i < n; ++i) {
    if (i > 0 && kTables.charClass[data[i]] == 1 && kTables.charClass[data[i - 1]] == 1) {
      std::int32_t end = i + 1;
      while (end + 8 <= n && EightDigits(data + end)) end += 8;
      while (end < n && kTables.charClass[data[end]] == 1) ++end;
      DigitRun(i, end, c, *p1, pred);
      // p2 now lags more than one position behind, which is harmless: it is
      // only read for a Kanji pair ending at the next position, whose lead
      // byte would be the run's last digit, and a digit never leads a pair.
      i = end - 1;
      continue;
    }
    if (i > 0 && OnlyByte(*p1) && ByteOnly(data, i)) {
      // Where position i-1 can only be a byte and so can i, the byte state
      // continues (or, full, opens anew) and every other state stays
      // impossible: Step's result without its candidates, run by run.
      std::int32_t cost = p1->cost[kByte], run = p1->run[kByte];
      std::int32_t costBefore = cost, runBefore = run;
      std::int32_t end = i;
      do {
        costBefore = cost;
        runBefore = run;
        const bool full = run >= c.longest[kByte];
        cost += full ? c.open[kByte] : 8;
        run = full ? 1 : run + 1;
        ++end;
      } while (end < n && ByteOnly(data, end));
      std::memset(pred + 4 * static_cast<std::size_t>(i), 0, 4 * static_cast<std::size_t>(end - i));
      // The rows of end-2 and end-1 (the Kanji state reads two back).
      *p2 = {{costBefore, kImpossible, kImpossible, kImpossible}, {runBefore, 0, 0, 0}};
      *current = {{cost, kImpossible, kImpossible, kImpossible}, {run, 0, 0, 0}};
      Row* const older = p1;
      p1 = current;
      current = older;
      i = end - 1;
      continue;
    }
    Step(data, i, *p1, *p2, c, *current, pred + 4 * i);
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

// The segments of the pass whose predecessors are pred and whose cheapest
// last state has mode endMode (n >= 1): that path traced back, cut where the
// mode changes and where a segment reaches its longest.  Empty if the trace
// breaks (it cannot: only Kanji pairs are marked Kanji, and only the first
// character opens the stream).
std::vector<DataSegmentation::Segment> TraceSegments(const std::int8_t* pred, std::int32_t endMode,
                                                     std::int32_t n, const ClassCosts& c) {
  // Back along the path, one run of positions of one mode at a time (the
  // runs come out last first); a Kanji state covers two positions.  Each run
  // is cut where a segment reaches its longest, from its start; its pieces go
  // in last first too, and one reversal at the end puts everything in order,
  // so no list of runs is kept.
  std::vector<DataSegmentation::Segment> segments;
  const auto cutRun = [&segments, &c](std::int32_t mode, std::int32_t start, std::int32_t end) {
    if (end <= start) return;
    const std::int32_t maxBytes = mode == kKanji ? 2 * c.longest[mode] : c.longest[mode];
    for (std::int32_t s = start + (end - start - 1) / maxBytes * maxBytes; s >= start;
         s -= maxBytes) {
      const std::int32_t len = std::min(maxBytes, end - s);
      segments.push_back({mode, s, mode == kKanji ? len / 2 : len});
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
      const std::int8_t* const own = pred + m;
      while (p > 0 && own[4 * p] == m) --p;
    }
    const std::int32_t from = pred[4 * p + m];
    if (m == kKanji && p == 0) return {};
    p -= m == kKanji ? 2 : 1;
    if (p < 0) break;
    if (from < 0) return {};
    if (from != m) {
      cutRun(m, p + 1, runEnd);
      runEnd = p + 1;
      m = from;
    }
  }
  cutRun(m, 0, runEnd);
  std::reverse(segments.begin(), segments.end());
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
          if (kTables.kanjiTrailMax[lead] == 0) return 0;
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

DataSegmentation::DataSegmentation(const std::uint8_t* data, std::int32_t n)
    : data_(n > 0 ? data : nullptr), n_(data != nullptr && n > 0 ? n : 0) {
  // Not cleared: every pass writes all four modes of every position.
  if (n_ > 0)
    pred_ = std::make_unique_for_overwrite<std::int8_t[]>(static_cast<std::size_t>(n_) * 4);
}

std::int32_t DataSegmentation::LeastDataBits() const {
  std::int32_t sixths = 0;
  for (std::int32_t i = 0; i < n_; ++i) sixths += kTables.leastSixths[data_[i]];
  return sixths / 6;
}

std::int32_t DataSegmentation::Measure(std::int32_t version) {
  version_ = version;
  if (n_ == 0) return 4;
  const ClassCosts c = CostsFor(version);
  const Row last = ForwardRows(data_, n_, c, pred_.get());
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
  return WriteSegments(bits, data_, TraceSegments(pred_.get(), endMode_, n_, c), c);
}

std::vector<DataSegmentation::Segment> DataSegmentation::Segments() const {
  if (n_ == 0 || version_ == 0) return {};
  return TraceSegments(pred_.get(), endMode_, n_, CostsFor(version_));
}

std::array<std::int32_t, 4> DataSegmentation::Predecessors(std::int32_t i) const {
  const std::int8_t* p = pred_.get() + 4 * static_cast<std::size_t>(i);
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace kestrune
