// SPDX-License-Identifier: GPL-3.0-or-later
// The forward pass of the segmentation: four states per position (one per
// mode), each keeping its single cheapest predecessor, tried in mode order
// so that a tie goes to the lower mode.  Runs that can only end one way are
// stepped whole.

#include "SegmentPass.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "FastPaths.h"
#include "SegmentChars.h"

#if KESTRUNE_QR_SSE2
#include <emmintrin.h>
#endif

namespace kestrune::segmentation {

namespace {

// Count-field widths per version class (ISO/IEC 18004, Table 3), by mode
// index: byte, numeric, alphanumeric, Kanji.
constexpr std::int32_t kCountBits[3][4] = {{8, 10, 9, 8}, {16, 12, 11, 10}, {16, 14, 13, 12}};
// Bits of the first character of a segment, by mode index.
constexpr std::int32_t kFirstCharBits[4] = {8, 4, 6, 13};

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

constexpr Pick kNone{kImpossible, 0, 0};

// The state of mode M reached from `from`.  Every predecessor other than M
// opens a new segment, so among them only the cheapest matters; `lo` and `hi`
// are the cheapest opener below and above M (cost not yet including the
// opening, kNone when there is none).  Trying lo, then M itself, then hi,
// each replacing the best only when strictly cheaper, gives the same state
// as trying the four predecessors in order.  Own is false where the caller
// knows that `from` cannot be in mode M, so that M is not tried.
template <int M, bool Own = true>
inline Pick Relax(const Row& from, const Pick& lo, const Pick& hi, const ClassCosts& c) {
  const std::int32_t open = c.open[M];
  Pick best{lo.cost + open, 1, lo.from};
  if constexpr (Own) {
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
  }
  if (hi.cost + open < best.cost) best = {hi.cost + open, 1, hi.from};
  return best;
}

// What a step knows of its position before looking: nothing; that the
// position before can only be a byte (so every state but the byte state
// there is impossible); or that the byte is a digit after a digit (so the
// numeric and alphanumeric states are possible and neither Kanji state is:
// a digit lies below 0x40 and is never a pair's second byte).
enum class Known { kNothing, kAfterByteOnly, kDigitAfterDigit };

// One position i of the forward pass: its states from the rows of positions
// i-1 (p1) and i-2 (p2); the predecessor modes go to pred[0..3] (-1 where
// the state opens the stream, 0 where it is impossible).
template <Known K>
inline void Step(const std::uint8_t* data, std::int32_t i, const Row& p1, const Row& p2,
                 const ClassCosts& c, Row& out, std::int8_t* pred) {
  constexpr bool kDigit = K == Known::kDigitAfterDigit;
  constexpr bool kAfterByte = K == Known::kAfterByteOnly;
  constexpr Pick kImpossiblePick{kImpossible, 0, 0};
  const std::uint8_t cls = kDigit ? 1 : kTables.charClass[data[i]];
  Pick picks[4];
  if (!kDigit && i == 0) {
    picks[kByte] = {c.open[kByte], 1, -1};
    picks[kNumeric] = cls == 1 ? Pick{c.open[kNumeric], 1, -1} : kImpossiblePick;
    picks[kAlphanumeric] = cls != 0 ? Pick{c.open[kAlphanumeric], 1, -1} : kImpossiblePick;
    picks[kKanji] = kImpossiblePick;
  } else {
    // Cheapest openers among the states of position i-1.
    const Pick b0 = Opener(p1, 0);
    const Pick b1 = kAfterByte ? kNone : Opener(p1, 1);
    const Pick b2 = kAfterByte ? kNone : Opener(p1, 2);
    const Pick b3 = kDigit || kAfterByte ? kNone : Opener(p1, 3);
    const Pick min23 = kDigit || kAfterByte ? b2 : Cheaper(b2, b3);
    picks[kByte] = kAfterByte ? Relax<kByte>(p1, kNone, kNone, c)
                              : Relax<kByte>(p1, kNone, Cheaper(b1, min23), c);
    picks[kNumeric] = cls != 1     ? kImpossiblePick
                      : kAfterByte ? Relax<kNumeric, false>(p1, b0, kNone, c)
                                   : Relax<kNumeric>(p1, b0, min23, c);
    picks[kAlphanumeric] = cls == 0     ? kImpossiblePick
                           : kAfterByte ? Relax<kAlphanumeric, false>(p1, b0, kNone, c)
                                        : Relax<kAlphanumeric>(p1, Cheaper(b0, b1), b3, c);
    if (kDigit || cls == 1 || !KanjiPair(data[i - 1], data[i])) {
      picks[kKanji] = kImpossiblePick;
    } else if (i == 1) {
      picks[kKanji] = {c.open[kKanji], 1, -1};
    } else {
      const Pick lo = Cheaper(Cheaper(Opener(p2, 0), Opener(p2, 1)), Opener(p2, 2));
      picks[kKanji] = Relax<kKanji>(p2, lo, kNone, c);
    }
  }
  // Stored only now: a store through pred may alias anything, and would make
  // every read above be made again.
  for (int m = 0; m < 4; ++m) {
    out.cost[m] = picks[m].cost;
    out.run[m] = picks[m].run;
  }
  for (int m = 0; m < 4; ++m) pred[m] = static_cast<std::int8_t>(picks[m].from);
}

// Bits of the digits of a numeric segment of `run` digits.
inline std::int32_t NumericBits(std::int32_t run) {
  constexpr std::int32_t kTail[3] = {0, 4, 7};
  return 10 * (run / 3) + kTail[run % 3];
}

// Steps over a run of digits data[begin .. end-1] that follows a digit, the
// bulk of numeric data.  `row` holds the states of begin - 1 on entry and
// those of end - 1 on return.  Not inlined, so that it does not crowd the
// registers of the general pass's loop.
//
// Once a position's numeric state continues its segment and the byte and
// alphanumeric states both open from it, every following digit does the
// same until the numeric segment is full: a continuing digit costs at most
// 4 bits, less than continuing a byte (8) or an alphanumeric pair (5 after
// an opening), and opening from the other states costs more than opening
// from the numeric one.  That stretch is then worked out at once: the
// numeric segment's length gives its cost.
[[gnu::noinline]] void DigitRun(const std::uint8_t* data, std::int32_t begin, std::int32_t end,
                                const ClassCosts& c, Row& row, std::int8_t* pred) {
  Row rows[2] = {row, {}};
  int at = 0;  // rows[at] holds the states of i - 1
  for (std::int32_t i = begin; i < end;) {
    const Row& r = rows[at];
    const std::int8_t* const last = pred + 4 * (i - 1);
    const std::int32_t run = r.run[kNumeric];
    const bool settled = i > begin && last[kByte] == kNumeric && last[kAlphanumeric] == kNumeric &&
                         last[kNumeric] == kNumeric && run > 1;
    const std::int32_t stretch = settled ? std::min(end - i, c.longest[kNumeric] - run) : 0;
    if (stretch > 0) {
      constexpr std::uint64_t kFromNumeric = 0x0001010100010101ull;  // {1, 1, 1, 0} twice
      std::int8_t* p = pred + 4 * i;
      std::int32_t k = 0;
      for (; k + 2 <= stretch; k += 2, p += 8) std::memcpy(p, &kFromNumeric, 8);
      if (k < stretch) std::memcpy(p, &kFromNumeric, 4);
      const std::int32_t base = r.cost[kNumeric] - NumericBits(run);
      const std::int32_t before = base + NumericBits(run + stretch - 1);
      rows[at] = {{before + c.open[kByte], base + NumericBits(run + stretch),
                   before + c.open[kAlphanumeric], kImpossible},
                  {1, run + stretch, 1, 0}};
      i += stretch;
      continue;
    }
    Step<Known::kDigitAfterDigit>(data, i, r, r, c, rows[at ^ 1], pred + 4 * i);
    at ^= 1;
    ++i;
  }
  row = rows[at];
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

// Whether position i >= 1 is a lone alphanumeric character among bytes:
// a digit or another alphanumeric character that ends no Kanji pair,
// followed by a position that can only be a byte.  After a position that
// can only be a byte, its numeric and alphanumeric states open from the
// byte state, and the byte after it continues the byte state, which is
// cheaper by more than an opening: both positions then come from the byte
// state in every mode, as in a run of bytes.
inline bool LoneAmongBytes(const std::uint8_t* data, std::int32_t i, std::int32_t n) {
  return kTables.charClass[data[i]] != 0 && i + 1 < n && !KanjiPair(data[i - 1], data[i]) &&
         ByteOnly(data, i + 1);
}

// Where a stretch of ASCII text that steps whole (as in ForwardPass) ends,
// from position i >= 1 after an ASCII byte: at the first byte from 0x80 on
// (which could lead a Kanji pair: the exact test then takes over), or at the
// first alphanumeric character that is not lone, one followed by another or
// ending the text.  No ASCII byte leads a Kanji pair, so in ASCII text a
// byte can only be a byte exactly when it is no alphanumeric character.
// Sixteen bytes at a time where SSE2 is there.
inline std::int32_t AsciiRunEnd(const std::uint8_t* data, std::int32_t i, std::int32_t n) {
#if KESTRUNE_QR_SSE2
  const auto range = [](__m128i x, char low, char high) {
    return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(low - 1))),
                         _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(high + 1))));
  };
  while (i + 17 <= n) {
    // Bytes i .. i+16: the 17th tells whether the 16th is lone.
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    if (_mm_movemask_epi8(x) != 0 || data[i + 16] >= 0x80) break;
    // The alphanumeric characters: space, $ %, * +, - . / 0-9 :, A-Z.
    const __m128i alnum = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), range(x, '$', '%')),
                     _mm_or_si128(range(x, '*', '+'), range(x, '-', ':'))),
        range(x, 'A', 'Z'));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(alnum)) |
                      (static_cast<std::uint32_t>(kTables.charClass[data[i + 16]] != 0) << 16);
    const std::uint32_t paired = bits & (bits >> 1) & 0xFFFFu;
    if (paired != 0) return i + std::countr_zero(paired);
    i += 16;
  }
#endif
  for (; i < n && data[i] < 0x80; ++i) {
    if (kTables.charClass[data[i]] == 0) continue;
    if (i + 1 >= n || data[i + 1] >= 0x80 || kTables.charClass[data[i + 1]] != 0) return i;
    ++i;  // the byte after a lone character
  }
  return i;
}

}  // namespace

namespace {

constexpr ClassCosts MakeCosts(int cls) {
  ClassCosts c{};
  for (int m = 0; m < 4; ++m) {
    c.countBits[m] = kCountBits[cls][m];
    c.open[m] = 4 + c.countBits[m] + kFirstCharBits[m];
    c.longest[m] = (1 << c.countBits[m]) - 1;
  }
  return c;
}

constexpr ClassCosts kClassCosts[3] = {MakeCosts(0), MakeCosts(1), MakeCosts(2)};

}  // namespace

const ClassCosts& CostsFor(std::int32_t version) {
  return kClassCosts[version < 10 ? 0 : (version <= 26 ? 1 : 2)];
}

Row ForwardPass(const std::uint8_t* data, std::int32_t n, const ClassCosts& c, std::int8_t* pred) {
  Row ring[3]{};
  Row* p2 = &ring[0];
  Row* p1 = &ring[1];
  Row* current = &ring[2];
  for (std::int32_t i = 0; i < n; ++i) {
    if (i > 0 && kTables.charClass[data[i]] == 1 && kTables.charClass[data[i - 1]] == 1) {
      std::int32_t end = i + 1;
      while (end + 8 <= n && EightDigits(data + end)) end += 8;
      while (end < n && kTables.charClass[data[end]] == 1) ++end;
      DigitRun(data, i, end, c, *p1, pred);
      // p2 now lags more than one position behind, which is harmless: it is
      // only read for a Kanji pair ending at the next position, whose lead
      // byte would be the run's last digit, and a digit never leads a pair.
      i = end - 1;
      continue;
    }
    // A lone character is taken only where the byte segment goes on through
    // it; where it is full, opening an alphanumeric segment can cost less
    // than opening a byte one, and Step decides.
    const auto stepsWhole = [&](std::int32_t at, std::int32_t byteRun) {
      return ByteOnly(data, at) || (byteRun < c.longest[kByte] && LoneAmongBytes(data, at, n));
    };
    if (i > 0 && OnlyByte(*p1) && data[i - 1] < 0x80) {
      // The same for ASCII text, worked out at once where the byte segment
      // cannot fill up on the way.
      const std::int32_t end = AsciiRunEnd(data, i, n);
      const std::int32_t length = end - i;
      if (length > 0 && p1->run[kByte] + length <= c.longest[kByte]) {
        std::memset(pred + 4 * static_cast<std::size_t>(i), 0,
                    4 * static_cast<std::size_t>(length));
        const std::int32_t cost = p1->cost[kByte] + 8 * length, run = p1->run[kByte] + length;
        *p2 = {{cost - 8, kImpossible, kImpossible, kImpossible}, {run - 1, 0, 0, 0}};
        *current = {{cost, kImpossible, kImpossible, kImpossible}, {run, 0, 0, 0}};
        Row* const older = p1;
        p1 = current;
        current = older;
        i = end - 1;
        continue;
      }
    }
    if (i > 0 && OnlyByte(*p1) && stepsWhole(i, p1->run[kByte])) {
      // Where position i-1 can only be a byte and so can i (or i is a lone
      // alphanumeric character among bytes), the byte state continues (or,
      // full, opens anew), every state comes from it, and after the run
      // every state but the byte state is impossible again: Step's result
      // without its candidates, run by run.
      std::int32_t cost = p1->cost[kByte], run = p1->run[kByte];
      std::int32_t costBefore = cost, runBefore = run;
      std::int32_t end = i;
      do {
        for (std::int32_t take = ByteOnly(data, end) ? 1 : 2; take > 0; --take) {
          costBefore = cost;
          runBefore = run;
          const bool full = run >= c.longest[kByte];
          cost += full ? c.open[kByte] : 8;
          run = full ? 1 : run + 1;
          ++end;
        }
      } while (end < n && stepsWhole(end, run));
      std::memset(pred + 4 * static_cast<std::size_t>(i), 0, 4 * static_cast<std::size_t>(end - i));
      // The rows of end-2 and end-1 (the Kanji state reads two back).  Where
      // end-2 was a lone alphanumeric character its other states are left
      // out: they cost more than its byte state and would open a Kanji
      // pair from there no more cheaply.
      *p2 = {{costBefore, kImpossible, kImpossible, kImpossible}, {runBefore, 0, 0, 0}};
      *current = {{cost, kImpossible, kImpossible, kImpossible}, {run, 0, 0, 0}};
      Row* const older = p1;
      p1 = current;
      current = older;
      i = end - 1;
      continue;
    }
    if (i > 0 && OnlyByte(*p1)) {
      Step<Known::kAfterByteOnly>(data, i, *p1, *p2, c, *current, pred + 4 * i);
    } else {
      Step<Known::kNothing>(data, i, *p1, *p2, c, *current, pred + 4 * i);
    }
    Row* const oldest = p2;
    p2 = p1;
    p1 = current;
    current = oldest;
  }
  return *p1;
}

}  // namespace kestrune::segmentation
