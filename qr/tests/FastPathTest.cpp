// SPDX-License-Identifier: GPL-3.0-or-later
// Every shortcut of the encoder against a plain reference of the same step,
// written here as directly as the standard puts it:
//   - the segmentation's pass (digit runs stepped whole, eight digits tested
//     in one word, ASCII text scanned sixteen bytes at a time with SSE2 or
//     byte by byte, runs of bytes stepped whole), its trace (four positions
//     read as one word) and its writer (bits gathered in words), against the
//     four-state model stepped one position at a time and a writer of one
//     bit at a time;
//   - Reed-Solomon's division by a product table in 16-byte registers (SSE2)
//     or in words, one block or four at once, against the long division;
//   - placement two modules at a time against the module-by-module walk of
//     ISO/IEC 18004, 7.7.3.
// Long random texts of all four character classes and their mixtures, up to
// what version 40 holds; the same tests run in the portable build and on the
// other architectures, where the plain paths take the shortcuts' place.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DataSegmentation.h"
#include "SymbolMatrix.h"
#include "clsFiniteField.h"
#include "clsReedSolomon.h"

namespace kestrune {
namespace {

using Seg = DataSegmentation::Segment;
constexpr int B = DataSegmentation::kByte, N = DataSegmentation::kNumeric,
              A = DataSegmentation::kAlphanumeric, K = DataSegmentation::kKanji;

// --- the four-state model, one position at a time ---

bool Digit(std::uint8_t b) {
  return b >= '0' && b <= '9';
}

bool Alphanumeric(std::uint8_t b) {
  return Digit(b) || (b >= 'A' && b <= 'Z') ||
         std::string(" $%*+-./:").find(static_cast<char>(b)) != std::string::npos;
}

int AlphanumericValue(std::uint8_t b) {
  if (Digit(b)) return b - '0';
  if (b >= 'A' && b <= 'Z') return b - 'A' + 10;
  return 36 + static_cast<int>(std::string(" $%*+-./:").find(static_cast<char>(b)));
}

bool KanjiPair(std::uint8_t lead, std::uint8_t trail) {
  if (trail < 0x40) return false;
  if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA)) return true;
  return lead == 0xEB && trail <= 0xBF;
}

// ISO/IEC 18004, Table 3, by class and mode.
constexpr int kCountBits[3][4] = {{8, 10, 9, 8}, {16, 12, 11, 10}, {16, 14, 13, 12}};

struct Model {
  std::vector<Seg> segments;
  int bits = 0;  // terminator included
};

// Each position's state in each mode keeps its one cheapest predecessor,
// the four tried in mode order, a later one taken only when strictly
// cheaper; a segment whose count field is full is followed by a new one.
Model ModelSegmentation(const std::string& text, int cls) {
  const int n = static_cast<int>(text.size());
  const auto* d = reinterpret_cast<const std::uint8_t*>(text.data());
  constexpr int kFirst[4] = {8, 4, 6, 13};
  int open[4], longest[4];
  for (int m = 0; m < 4; ++m) {
    open[m] = 4 + kCountBits[cls][m] + kFirst[m];
    longest[m] = (1 << kCountBits[cls][m]) - 1;
  }
  struct State {
    bool possible = false;
    int cost = 0, run = 0, from = -1;
  };
  std::vector<std::array<State, 4>> states(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int m = 0; m < 4; ++m) {
      const bool possible = m == B || (m == N && Digit(d[i])) || (m == A && Alphanumeric(d[i])) ||
                            (m == K && i >= 1 && KanjiPair(d[i - 1], d[i]));
      if (!possible) continue;
      State& s = states[static_cast<std::size_t>(i)][static_cast<std::size_t>(m)];
      s.possible = true;
      const int before = m == K ? i - 2 : i - 1;
      if (before < 0) {
        s.cost = open[m];
        s.run = 1;
        s.from = -1;
        continue;
      }
      bool found = false;
      for (int p = 0; p < 4; ++p) {
        const State& q = states[static_cast<std::size_t>(before)][static_cast<std::size_t>(p)];
        if (!q.possible) continue;
        int cost = q.cost + open[m], run = 1;
        if (p == m && q.run < longest[m]) {
          const int step = m == N ? (q.run % 3 == 0 ? 4 : 3)
                                  : (m == A ? (q.run % 2 == 0 ? 6 : 5) : (m == K ? 13 : 8));
          cost = q.cost + step;
          run = q.run + 1;
        }
        if (!found || cost < s.cost) {
          found = true;
          s.cost = cost;
          s.run = run;
          s.from = p;
        }
      }
    }
  }
  Model model;
  if (n == 0) {
    model.bits = 4;
    return model;
  }
  int m = B;
  for (int k = 1; k < 4; ++k) {
    const auto& last = states[static_cast<std::size_t>(n - 1)];
    if (last[static_cast<std::size_t>(k)].possible &&
        last[static_cast<std::size_t>(k)].cost < last[static_cast<std::size_t>(m)].cost) {
      m = k;
    }
  }
  model.bits = states[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(m)].cost + 4;
  // Back along the predecessors, a new segment wherever the mode changes or
  // a full segment of the same mode ends.
  for (int i = n - 1; i >= 0;) {
    const State& s = states[static_cast<std::size_t>(i)][static_cast<std::size_t>(m)];
    const int width = m == K ? 2 : 1;
    const int start = i - width * (s.run - 1) - (width - 1);
    model.segments.insert(model.segments.begin(), Seg{m, start, s.run});
    // The state that opened this segment.
    const State& first =
        states[static_cast<std::size_t>(start + width - 1)][static_cast<std::size_t>(m)];
    i = start - 1;
    m = first.from;
  }
  return model;
}

// The segments' bits one at a time (ISO/IEC 18004, 7.4.3 to 7.4.6), the
// terminator, and the last byte filled with zeros.
std::vector<std::uint8_t> ModelStream(const std::string& text, const std::vector<Seg>& segments,
                                      int cls) {
  std::vector<bool> bits;
  auto put = [&bits](int value, int count) {
    for (int b = count - 1; b >= 0; --b) bits.push_back(((value >> b) & 1) != 0);
  };
  const auto* d = reinterpret_cast<const std::uint8_t*>(text.data());
  constexpr int kIndicator[4] = {0b0100, 0b0001, 0b0010, 0b1000};
  for (const Seg& s : segments) {
    put(kIndicator[s.mode], 4);
    put(s.count, kCountBits[cls][s.mode]);
    const std::uint8_t* p = d + s.start;
    if (s.mode == N) {
      for (int k = 0; k < s.count; k += 3) {
        const int take = std::min(3, s.count - k);
        int value = 0;
        for (int j = 0; j < take; ++j) value = 10 * value + (p[k + j] - '0');
        put(value, 3 * take + 1);
      }
    } else if (s.mode == A) {
      for (int k = 0; k < s.count; k += 2) {
        if (k + 1 < s.count) {
          put(45 * AlphanumericValue(p[k]) + AlphanumericValue(p[k + 1]), 11);
        } else {
          put(AlphanumericValue(p[k]), 6);
        }
      }
    } else if (s.mode == K) {
      for (int k = 0; k < s.count; ++k) {
        const int code = (p[2 * k] << 8 | p[2 * k + 1]) - (p[2 * k] <= 0x9F ? 0x8140 : 0xC140);
        put((code >> 8) * 0xC0 + (code & 0xFF), 13);
      }
    } else {
      for (int k = 0; k < s.count; ++k) put(p[k], 8);
    }
  }
  put(0, 4);
  std::vector<std::uint8_t> bytes((bits.size() + 7) / 8, 0);
  for (std::size_t k = 0; k < bits.size(); ++k) {
    if (bits[k]) bytes[k / 8] |= static_cast<std::uint8_t>(0x80 >> (k % 8));
  }
  return bytes;
}

// --- the texts ---

enum class Kind { kDigits, kAlphanumeric, kAsciiProse, kBytes, kKanji, kMixed, kFullByteRuns };

// A text of one kind.  The prose has lone capitals, digits and signs among
// lower-case words and, now and then, two alphanumeric characters side by
// side at any offset, which is where the ASCII scan stops; digits come in
// runs of every length between other bytes, the signs that border them in
// the code table ('/' and ':') among them, across the eight-byte words of
// the digit test; Kanji pairs are followed by capitals
// and digits, the places the tie rule decides; and byte runs of about the
// longest a class 1 count field holds (255), each ending in a lone
// character before a Kanji segment, which after a full byte segment opens an
// alphanumeric segment a bit cheaper than a byte one.
std::string MakeText(std::mt19937& rng, Kind kind, int length) {
  static const std::string kAlnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  static const std::string kLower = "abcdefghijklmnopqrstuvwxyz,;'!?()\r\n";
  auto pick = [&rng](const std::string& from) {
    return from[static_cast<std::size_t>(rng() % from.size())];
  };
  auto kanji = [&rng](std::string& s) {
    s += static_cast<char>(rng() % 2 == 0 ? 0x81 + rng() % 31 : 0xE0 + rng() % 11);
    s += static_cast<char>(0x40 + rng() % 0xBD);
  };
  std::string s;
  while (static_cast<int>(s.size()) < length) {
    switch (kind) {
      case Kind::kDigits:
        // Now and then a sign beside the digits in the code table.
        s += rng() % 40 == 0 ? pick("/:.A") : static_cast<char>('0' + rng() % 10);
        break;
      case Kind::kAlphanumeric:
        s += pick(kAlnum);
        break;
      case Kind::kAsciiProse: {
        const unsigned roll = rng() % 100;
        if (roll < 8) {
          s += pick(kAlnum);
        } else if (roll < 10) {
          s += pick(kAlnum);
          s += pick(kAlnum);
        } else {
          s += pick(kLower);
        }
        break;
      }
      case Kind::kBytes:
        s += static_cast<char>(rng() % 256);
        break;
      case Kind::kKanji:
        kanji(s);
        if (rng() % 4 == 0) s += pick(kAlnum);
        break;
      case Kind::kFullByteRuns:
        for (int k = 250 + static_cast<int>(rng() % 10); k > 0; --k) s += pick(kLower);
        s += pick(kAlnum);
        for (int k = 12 + static_cast<int>(rng() % 4); k > 0; --k) kanji(s);
        break;
      case Kind::kMixed: {
        const int piece = 1 + static_cast<int>(rng() % 40);
        const unsigned what = rng() % 5;
        for (int k = 0; k < piece; ++k) {
          if (what == 0) s += static_cast<char>('0' + rng() % 10);
          if (what == 1) s += pick(kAlnum);
          if (what == 2) s += pick(kLower);
          if (what == 3) s += static_cast<char>(rng() % 256);
          if (what == 4) kanji(s);
        }
        break;
      }
    }
  }
  s.resize(static_cast<std::size_t>(length));
  return s;
}

// Version 40-L's capacity of each kind (ISO/IEC 18004, Table 7): 7089
// digits, 4296 alphanumeric characters, 2953 bytes, 1817 Kanji pairs.
struct TextRow {
  const char* name;
  Kind kind;
  int longest;
};

const TextRow kTextRows[] = {
    {"digits", Kind::kDigits, 7089},
    {"alphanumeric", Kind::kAlphanumeric, 4296},
    {"ASCII prose", Kind::kAsciiProse, 2953},
    {"any bytes", Kind::kBytes, 2953},
    {"Kanji", Kind::kKanji, 3634},
    {"mixed", Kind::kMixed, 2953},
    {"full byte runs", Kind::kFullByteRuns, 2953},
};

// The segmentation, its length and its stream, in each version class, for
// long texts of every kind and for short ones (the scans' first and last
// blocks).
TEST(FastPath, SegmentationIsTheModelSteppedOnePositionAtATime) {
  std::mt19937 rng(37);
  for (const TextRow& row : kTextRows) {
    for (int t = 0; t < 24; ++t) {
      const int length = t < 8 ? static_cast<int>(rng() % 40)
                               : static_cast<int>(rng() % static_cast<unsigned>(row.longest + 1));
      const std::string text = MakeText(rng, row.kind, length);
      for (int version : {1, 10, 27}) {
        const int cls = version < 10 ? 0 : (version < 27 ? 1 : 2);
        SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(length) + " bytes, version " +
                     std::to_string(version));
        const Model model = ModelSegmentation(text, cls);
        DataSegmentation segmentation(reinterpret_cast<const std::uint8_t*>(text.data()), length);
        ASSERT_EQ(segmentation.Measure(version), model.bits);
        const std::vector<Seg> segments = segmentation.Segments();
        ASSERT_EQ(segments.size(), model.segments.size());
        for (std::size_t k = 0; k < segments.size(); ++k) {
          ASSERT_EQ(segments[k].mode, model.segments[k].mode) << "segment " << k;
          ASSERT_EQ(segments[k].start, model.segments[k].start) << "segment " << k;
          ASSERT_EQ(segments[k].count, model.segments[k].count) << "segment " << k;
        }
        const std::vector<std::uint8_t> expected = ModelStream(text, model.segments, cls);
        std::vector<std::uint8_t> written(expected.size() + 8, 0xA5);
        ASSERT_EQ(segmentation.WritePacked(written.data()), model.bits);
        written.resize(expected.size());
        ASSERT_EQ(written, expected);
      }
    }
  }
}

// --- Reed-Solomon: the long division ---

// In GF(256) modulo x^8 + x^4 + x^3 + x^2 + 1, bit by bit.
int Multiply(int a, int b) {
  int product = 0;
  for (; b != 0; b >>= 1) {
    if (b & 1) product ^= a;
    a <<= 1;
    if (a & 0x100) a ^= 0x11D;
  }
  return product;
}

// The EC codewords of data (in the order sent) for e EC codewords: the
// remainder of data(x) * x^e divided by (x - 1)(x - 2)...(x - 2^(e-1)).
std::vector<std::uint8_t> LongDivision(const std::uint8_t* data, int count, int e) {
  std::vector<int> g = {1};  // highest power first
  for (int i = 0, root = 1; i < e; ++i, root = Multiply(root, 2)) {
    std::vector<int> next(g.size() + 1, 0);
    for (std::size_t j = 0; j < g.size(); ++j) {
      next[j] ^= g[j];
      next[j + 1] ^= Multiply(g[j], root);
    }
    g = next;
  }
  std::vector<int> rest(static_cast<std::size_t>(count + e), 0);
  for (int j = 0; j < count; ++j) rest[static_cast<std::size_t>(j)] = data[j];
  for (int j = 0; j < count; ++j) {
    const int factor = rest[static_cast<std::size_t>(j)];
    for (int t = 0; t <= e; ++t) {
      rest[static_cast<std::size_t>(j + t)] ^= Multiply(g[static_cast<std::size_t>(t)], factor);
    }
  }
  return {rest.begin() + count, rest.end()};
}

// Every EC length of QR symbols (one 16-byte register up to 16, two above),
// data lengths from one codeword to past the longest block, blocks one at a
// time and up to six at once (four lanes, then one), and blocks shorter than
// the set-up length.
TEST(FastPath, ReedSolomonIsTheLongDivision) {
  auto field = std::make_shared<clsFiniteField>();
  ASSERT_TRUE(field->Init(256, 285, 2));
  std::mt19937 rng(18004);
  for (int e : {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30}) {
    for (int k : {1, 2, 15, 16, 17, 32, 33, 60, 118, 123, 200}) {
      clsReedSolomon rs;
      ASSERT_TRUE(rs.Setup(k, e, field, 0, 0));
      for (int blocks = 1; blocks <= 6; ++blocks) {
        for (int count : {k, k - 1}) {
          if (count < 1) continue;
          SCOPED_TRACE("e " + std::to_string(e) + ", k " + std::to_string(k) + ", blocks " +
                       std::to_string(blocks) + ", count " + std::to_string(count));
          std::vector<std::uint8_t> data(static_cast<std::size_t>(blocks * count));
          for (auto& byte : data) byte = static_cast<std::uint8_t>(rng() % 256);
          std::vector<std::uint8_t> ec(static_cast<std::size_t>(blocks * e), 0xA5);
          rs.EncodeBlocks(data.data(), blocks, count, ec.data());
          for (int b = 0; b < blocks; ++b) {
            const auto expected = LongDivision(data.data() + b * count, count, e);
            const std::vector<std::uint8_t> got(ec.begin() + b * e, ec.begin() + (b + 1) * e);
            ASSERT_EQ(got, expected) << "block " << b;
          }
          // The same through the coefficient form, one block.
          std::vector<std::int32_t> block(static_cast<std::size_t>(k + e), 0);
          for (int j = 0; j < count; ++j) {
            block[static_cast<std::size_t>(e + count - 1 - j)] = data[static_cast<std::size_t>(j)];
          }
          rs.EncodeBlock(block.data());
          const auto expected = LongDivision(data.data(), count, e);
          for (int j = 0; j < e; ++j) {
            ASSERT_EQ(block[static_cast<std::size_t>(e - 1 - j)],
                      expected[static_cast<std::size_t>(j)])
                << "EncodeBlock, codeword " << j;
          }
        }
      }
    }
  }
}

// --- placement: the module-by-module walk ---

// The data modules of version v as ISO/IEC 18004, 7.7.3 walks them: column
// pairs from the right, column 6 skipped, up and down in turn, the right
// module of a row first, function modules passed over; the codewords' bits
// most significant first, the remainder modules light, then the mask
// (mask 0: (x + y) mod 2 = 0; mask 5: xy mod 2 + xy mod 3 = 0) inverting.
std::vector<std::uint8_t> WalkedSymbol(int v, const std::vector<std::uint8_t>& codewords,
                                       int mask) {
  const int n = 4 * v + 17;
  std::vector<std::uint8_t> function(static_cast<std::size_t>((n + 3) * (n + 3)), 0);
  SymbolMatrix::DrawFunctionPatterns(function.data(), v);
  std::vector<std::uint8_t> data(static_cast<std::size_t>(n * n), 0);
  std::size_t bit = 0;
  bool up = true;
  for (int right = n - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    for (int step = 0; step < n; ++step) {
      const int y = up ? n - 1 - step : step;
      for (int x = right; x >= right - 1; --x) {
        if (function[static_cast<std::size_t>(y * (n + 3) + x)] != 0) continue;
        int value = 0;
        if (bit / 8 < codewords.size()) value = (codewords[bit / 8] >> (7 - bit % 8)) & 1;
        ++bit;
        const bool invert = mask == 0 ? (x + y) % 2 == 0 : (x * y) % 2 + (x * y) % 3 == 0;
        data[static_cast<std::size_t>(y * n + x)] = static_cast<std::uint8_t>(value ^ invert);
      }
    }
    up = !up;
  }
  return data;
}

// Every version with random codewords, with mask 0 (two modules at a time
// where a codeword fills two columns of four rows) and another mask (module
// by module): each data module as the walk puts it.
TEST(FastPath, PlacementIsTheWalkModuleByModule) {
  std::mt19937 rng(773);
  for (int v = 1; v <= 40; ++v) {
    const int n = 4 * v + 17;
    std::vector<std::uint8_t> codewords(
        static_cast<std::size_t>(SymbolMatrix::DataModuleCount(v) / 8));
    for (auto& c : codewords) c = static_cast<std::uint8_t>(rng() % 256);
    std::vector<std::uint8_t> function(static_cast<std::size_t>((n + 3) * (n + 3)), 0);
    SymbolMatrix::DrawFunctionPatterns(function.data(), v);
    for (int mask : {0, 5}) {
      std::vector<std::uint8_t> symbol(static_cast<std::size_t>((n + 3) * (n + 3)), 0xA5);
      SymbolMatrix::BuildSymbol(symbol.data(), v, 1 + v % 4, codewords.data(), mask);
      const auto walked = WalkedSymbol(v, codewords, mask);
      int wrong = 0;
      for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
          if (function[static_cast<std::size_t>(y * (n + 3) + x)] != 0) continue;
          if (symbol[static_cast<std::size_t>(y * (n + 3) + x)] !=
              walked[static_cast<std::size_t>(y * n + x)]) {
            ++wrong;
          }
        }
      }
      EXPECT_EQ(wrong, 0) << "version " << v << ", mask " << mask;
    }
  }
}

}  // namespace
}  // namespace kestrune
