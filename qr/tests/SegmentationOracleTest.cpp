// SPDX-License-Identifier: GPL-3.0-or-later
// The segmentation checked against every segmentation there is.  For short
// texts the oracle below lists all ways of cutting the bytes into numeric,
// alphanumeric, byte and Kanji segments, prices each with the segment layout
// of ISO/IEC 18004 (7.4.3 to 7.4.6) and picks the cheapest; where several
// cost the same, the tie goes to the lower mode (byte, numeric,
// alphanumeric, Kanji), decided from the end of the text: the mode of the
// last byte as low as it can be, then that of the byte before, and so on.
// The encoder's segment list must be that one, at each version class.
//
// The one place the encoder may do worse is the one its header names: where
// a byte pair that Kanji mode can carry ends in a capital letter and another
// alphanumeric character follows, keeping the alphanumeric segment ties with
// opening a new one after the pair and can cost one bit later.  Texts with
// such a place are held to "at most one bit per place more than the
// cheapest".

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "DataSegmentation.h"

namespace kestrune {
namespace {

using Seg = DataSegmentation::Segment;
constexpr int B = DataSegmentation::kByte, N = DataSegmentation::kNumeric,
              A = DataSegmentation::kAlphanumeric, K = DataSegmentation::kKanji;

// --- the oracle's own character tests and prices, from the standard ---

bool Digit(std::uint8_t b) {
  return b >= '0' && b <= '9';
}

bool Alphanumeric(std::uint8_t b) {
  return Digit(b) || (b >= 'A' && b <= 'Z') ||
         std::string(" $%*+-./:").find(static_cast<char>(b)) != std::string::npos;
}

// Shift JIS lead bytes 0x81..0x9F and 0xE0..0xEA with any trail byte from
// 0x40, and 0xEB with trail bytes 0x40..0xBF: the pairs the encoder's README
// says Kanji mode carries.
bool KanjiPair(std::uint8_t lead, std::uint8_t trail) {
  if (trail < 0x40) return false;
  if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA)) return true;
  return lead == 0xEB && trail <= 0xBF;
}

// Character-count bits by class (versions 1-9, 10-26, 27-40) and mode;
// ISO/IEC 18004, Table 3.
constexpr int kCountBits[3][4] = {{8, 10, 9, 8}, {16, 12, 11, 10}, {16, 14, 13, 12}};

// Bits of one segment of `chars` characters (Kanji: pairs).
int SegmentBits(int mode, int chars, int cls) {
  int data = 0;
  switch (mode) {
    case N:
      data = 10 * (chars / 3) + (chars % 3 == 1 ? 4 : chars % 3 == 2 ? 7 : 0);
      break;
    case A:
      data = 11 * (chars / 2) + 6 * (chars % 2);
      break;
    case K:
      data = 13 * chars;
      break;
    default:
      data = 8 * chars;
      break;
  }
  return 4 + kCountBits[cls][mode] + data;
}

int StreamBits(const std::vector<Seg>& segments, int cls) {
  int bits = 0;
  for (const Seg& s : segments) bits += SegmentBits(s.mode, s.count, cls);
  return bits;
}

// The mode of every byte under a segmentation.
std::vector<int> ByteModes(const std::vector<Seg>& segments) {
  std::vector<int> modes;
  for (const Seg& s : segments)
    modes.insert(modes.end(), s.mode == K ? 2 * s.count : s.count, s.mode);
  return modes;
}

// Whether a is preferred to b on equal cost: the first difference from the
// end of the text has the lower mode in a.
bool TieWinner(const std::vector<int>& a, const std::vector<int>& b) {
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  return false;
}

struct Oracle {
  int bits = 0;               // data bits of the cheapest, terminator excluded
  int cheapestCount = 0;      // how many segmentations cost that much
  std::vector<Seg> segments;  // the cheapest, ties decided
};

// Every segmentation of text, depth first, one character at a time: the
// character either extends the segment before it (same mode) or opens a new
// one.  Two neighbouring segments of one mode are never listed, as one
// segment always costs less (these texts are far too short to fill a count
// field).  A branch whose cost so far plus a bound of the rest exceeds the
// cheapest found is dropped; ties are all kept.
class Enumerator {
 public:
  Enumerator(const std::string& text, int cls)
      : text_(text), n_(static_cast<int>(text.size())), cls_(cls), restSixths_(text.size() + 1) {
    // A lower bound of the bits of text[i ..], in sixths of a bit: a digit
    // 10/3, another alphanumeric character 11/2, a byte that could lead a
    // Kanji pair 0 (its pair's 13 bits are given to its trail byte, at most
    // 8 of which that byte could have got alone, so 5 more are lost; 0 is
    // simply safe), anything else 8.
    for (int i = n_ - 1; i >= 0; --i) {
      const auto b = static_cast<std::uint8_t>(text[i]);
      const int own = Digit(b) ? 20 : Alphanumeric(b) ? 33 : KanjiPair(b, 0x40) ? 0 : 48;
      restSixths_[i] = restSixths_[i + 1] + own;
    }
  }

  Oracle Run() {
    Walk(0, 0);
    return best_;
  }

 private:
  // closed: the bits of every segment before the open one (the last of
  // current_).
  void Walk(int i, int closed) {
    if (i == n_) {
      Offer(closed + SegmentBits(current_.back().mode, current_.back().count, cls_));
      return;
    }
    // Every segment costs at least its header and the bound of each of its
    // bytes; the open one may still grow, so it is priced that way too.
    if (found_) {
      int least = 6 * closed + restSixths_[i];
      if (!current_.empty()) {
        const Seg& open = current_.back();
        least += 6 * (4 + kCountBits[cls_][open.mode]) + restSixths_[open.start] - restSixths_[i];
      }
      if (least > 6 * best_.bits) return;
    }
    const auto b = static_cast<std::uint8_t>(text_[i]);
    Try(B, i, 1, closed);
    if (Digit(b)) Try(N, i, 1, closed);
    if (Alphanumeric(b)) Try(A, i, 1, closed);
    if (i + 1 < n_ && KanjiPair(b, static_cast<std::uint8_t>(text_[i + 1]))) Try(K, i, 2, closed);
  }

  void Try(int mode, int i, int bytes, int closed) {
    if (!current_.empty() && current_.back().mode == mode) {
      ++current_.back().count;
      Walk(i + bytes, closed);
      --current_.back().count;
      return;
    }
    const int before =
        current_.empty() ? 0 : SegmentBits(current_.back().mode, current_.back().count, cls_);
    current_.push_back({mode, i, 1});
    Walk(i + bytes, closed + before);
    current_.pop_back();
  }

  void Offer(int bits) {
    if (!found_ || bits < best_.bits) {
      found_ = true;
      best_ = {bits, 1, current_};
      return;
    }
    if (bits > best_.bits) return;
    ++best_.cheapestCount;
    if (TieWinner(ByteModes(current_), ByteModes(best_.segments))) best_.segments = current_;
  }

  const std::string& text_;
  int n_;
  int cls_;
  std::vector<int> restSixths_;
  std::vector<Seg> current_;
  bool found_ = false;
  Oracle best_;
};

Oracle Cheapest(const std::string& text, int cls) {
  return Enumerator(text, cls).Run();
}

// Places where the encoder may lose a bit: a Kanji pair ending in a capital
// letter, then an alphanumeric character.
int KanjiCapitalPlaces(const std::string& text) {
  int places = 0;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const auto trail = static_cast<std::uint8_t>(text[i]);
    places += KanjiPair(static_cast<std::uint8_t>(text[i - 1]), trail) && trail >= 'A' &&
              trail <= 'Z' && Alphanumeric(static_cast<std::uint8_t>(text[i + 1]));
  }
  return places;
}

constexpr int kClassVersion[3] = {1, 10, 27};

std::string Describe(const std::vector<Seg>& segments) {
  const char letter[4] = {'B', 'N', 'A', 'K'};
  std::string s;
  for (const Seg& seg : segments) {
    if (!s.empty()) s += ' ';
    s += letter[seg.mode] + std::to_string(seg.count);
  }
  return s;
}

std::string Printable(const std::string& text) {
  return ::testing::PrintToString(text);
}

struct Checked {
  int texts = 0;
  int ties = 0;        // texts with more than one cheapest segmentation
  int kanjiTexts = 0;  // texts held to the weaker rule
};

// The encoder against the oracle for one text at each version class.
void CheckText(const std::string& text, Checked& checked) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const int places = KanjiCapitalPlaces(text);
  ++checked.texts;
  checked.kanjiTexts += places > 0;
  for (int cls = 0; cls < 3; ++cls) {
    const Oracle oracle = Cheapest(text, cls);
    DataSegmentation segmentation(bytes, static_cast<int>(text.size()));
    const int measured = segmentation.Measure(kClassVersion[cls]) - 4;
    const std::vector<Seg> segments = segmentation.Segments();
    ASSERT_EQ(StreamBits(segments, cls), measured)
        << Printable(text) << " class " << cls + 1 << ": " << Describe(segments);
    checked.ties += cls == 0 && oracle.cheapestCount > 1;
    if (places == 0) {
      ASSERT_EQ(Describe(segments), Describe(oracle.segments))
          << Printable(text) << " class " << cls + 1 << ", " << oracle.cheapestCount
          << " cheapest at " << oracle.bits << " bits, the encoder's " << measured;
      for (std::size_t k = 0; k < segments.size(); ++k) {
        ASSERT_EQ(segments[k].start, oracle.segments[k].start) << Printable(text);
      }
    } else {
      ASSERT_GE(measured, oracle.bits) << Printable(text);
      ASSERT_LE(measured, oracle.bits + places)
          << Printable(text) << " class " << cls + 1 << ": " << Describe(segments)
          << ", the cheapest " << Describe(oracle.segments);
    }
  }
}

// The pieces texts are made of: digits, capitals, the nine other
// alphanumeric characters, lower case, Kanji pairs (two of them ending in a
// capital letter), and other bytes, among them lone Kanji lead bytes that
// pair with whatever follows.
const std::vector<std::vector<std::string>>& Alphabet() {
  static const std::vector<std::vector<std::string>> groups = {
      {"0", "1", "4", "7", "9"},
      {"A", "K", "Z"},
      {" ", "$", "%", "*", "+", "-", ".", "/", ":"},
      {"a", "q", "z"},
      {"\x88\x9F", "\x81\x40", "\xE0\x41", "\x9F\x5A", "\xEA\xFF", "\xEB\xBF"},
      {std::string(1, '\0'), "\x7F", "\x88", "\xEB", "\xC0", "\xFF", "\r\n"},
  };
  return groups;
}

// Random texts of 1 to 12 pieces; half of them from only two or three
// groups, where ties between modes are most common.  A fault that sends
// ties between openers to the higher mode changes about one in 5,000 of
// them.
TEST(SegmentationOracle, RandomShortTextsAreTheCheapestWithTiesToTheLowerMode) {
  const auto& groups = Alphabet();
  std::mt19937 rng(29);
  Checked checked;
  for (int t = 0; t < 100000; ++t) {
    std::vector<int> allowed;
    if (t % 2 == 0) {
      for (int g = 0; g < static_cast<int>(groups.size()); ++g) allowed.push_back(g);
    } else {
      for (int k = 2 + static_cast<int>(rng() % 2); k > 0; --k) {
        allowed.push_back(static_cast<int>(rng() % groups.size()));
      }
    }
    // Runs of up to 8 pieces of one group (in a third of the texts single
    // pieces), which is where states of different modes come to cost the
    // same.
    std::string text;
    const int length = 1 + static_cast<int>(rng() % 12);
    for (int pieces = 0; pieces < length;) {
      const auto& group = groups[allowed[rng() % allowed.size()]];
      const int run = t % 3 == 0 ? 1 : 1 + static_cast<int>(rng() % 8);
      for (int r = 0; r < run && pieces < length; ++r, ++pieces) {
        text += group[rng() % group.size()];
      }
    }
    CheckText(text, checked);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The ties and the weaker rule's texts do come up.
  EXPECT_GT(checked.ties, checked.texts / 100);
  EXPECT_GT(checked.kanjiTexts, 0);
}

// Every text of up to three pieces over a smaller alphabet, one piece of
// each kind.
TEST(SegmentationOracle, AllTextsOfUpToThreePieces) {
  const std::vector<std::string> pieces = {"0", "9",        "A",        " ",    ":",
                                           "a", "\x88\x9F", "\xE0\x41", "\x88", "\xFF"};
  Checked checked;
  std::vector<std::size_t> at;
  for (int length = 1; length <= 3; ++length) {
    at.assign(static_cast<std::size_t>(length), 0);
    for (;;) {
      std::string text;
      for (std::size_t k : at) text += pieces[k];
      CheckText(text, checked);
      if (::testing::Test::HasFatalFailure()) return;
      std::size_t k = 0;
      while (k < at.size() && ++at[k] == pieces.size()) at[k++] = 0;
      if (k == at.size()) break;
    }
  }
  EXPECT_EQ(checked.texts, 10 + 100 + 1000);
}

// Texts where more than one segmentation is the cheapest and the tie rule
// alone decides, with the segments it gives.
TEST(SegmentationOracle, TextsTheTieRuleDecides) {
  struct Row {
    const char* name;
    std::string text;
    int version;
    std::vector<Seg> segments;
  };
  const Row rows[] = {
      {"numeric before a longer alphanumeric run",
       "A0A1495263a0a7",
       1,
       {{A, 0, 3}, {N, 3, 7}, {B, 10, 4}}},
      {"numeric before a longer alphanumeric run, then Kanji",
       "KAZ7047777\x81@\x81@",
       1,
       {{A, 0, 3}, {N, 3, 7}, {K, 10, 2}}},
      {"one byte segment rather than byte and digits", "a111", 1, {{B, 0, 4}}},
      {"bytes rather than Kanji and alphanumeric, class 2",
       std::string("\0$.:/+-\xEA\xFF\xEB\xBF\x81@\xEA\xFF\xEA\xFF", 17),
       10,
       {{B, 0, 7}, {K, 7, 5}}},
      {"bytes rather than Kanji and a digit, class 2",
       "\xEB\xBF\x81@7\x88\x9F\x88\x9F\x81@\xEA\xFF\xE0"
       "A",
       10,
       {{B, 0, 5}, {K, 5, 5}}},
      {"bytes and digits rather than Kanji and alphanumeric, class 3",
       "\x88\x9F%71970\x9FZ\x81@\x88\x9F\x81@",
       27,
       {{B, 0, 3}, {N, 3, 5}, {K, 8, 4}}},
  };
  for (const Row& row : rows) {
    const int cls = row.version < 10 ? 0 : row.version <= 26 ? 1 : 2;
    const Oracle oracle = Cheapest(row.text, cls);
    EXPECT_GT(oracle.cheapestCount, 1) << row.name << ": not a tie";
    EXPECT_EQ(Describe(oracle.segments), Describe(row.segments)) << row.name << ": the oracle";
    DataSegmentation segmentation(reinterpret_cast<const std::uint8_t*>(row.text.data()),
                                  static_cast<int>(row.text.size()));
    EXPECT_EQ(segmentation.Measure(row.version) - 4, oracle.bits) << row.name;
    const std::vector<Seg> segments = segmentation.Segments();
    EXPECT_EQ(Describe(segments), Describe(row.segments)) << row.name;
    for (std::size_t k = 0; k < std::min(segments.size(), row.segments.size()); ++k) {
      EXPECT_EQ(segments[k].start, row.segments[k].start) << row.name << " segment " << k;
    }
  }
}

}  // namespace
}  // namespace kestrune
