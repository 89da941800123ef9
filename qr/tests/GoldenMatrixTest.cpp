// SPDX-License-Identifier: GPL-3.0-or-later
// Symbols checked module for module.  A reader corrects errors, so reading a
// symbol back cannot see one wrong module; these tests can.  The golden
// symbols are written out as rows ('X' dark, ' ' light) with the mask
// pinned: the standard's worked example (ISO/IEC 18004, Annex I: "01234567"
// at 1-M) and one version 7 symbol per mode, with version information.  The
// table below compares whole symbols with qrcodegen, an independent encoder,
// at the same version, level and mask.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QrcodegenSymbol.h"
#include "ZxingRead.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

using kestrune::testing::QrcodegenRows;
using kestrune::testing::ReadQrBytes;
using kestrune::testing::RowsDifference;
using kestrune::testing::RowsOf;
using kestrune::testing::SymbolRows;

// clang-format off
// ISO/IEC 18004, Annex I: "01234567", version 1-M, mask 2.
const SymbolRows kAnnex = {
    "XXXXXXX  X XX XXXXXXX",
    "X     X  XXXX X     X",
    "X XXX X X     X XXX X",
    "X XXX X XX    X XXX X",
    "X XXX X X XXX X XXX X",
    "X     X X   X X     X",
    "XXXXXXX X X X XXXXXXX",
    "        X  XX        ",
    "X XXXXX  X  X XXXXX  ",
    "   X X XX X X  X XX  ",
    "  X   XX X X X  XXXXX",
    "    X    X     XXXX  ",
    "   XXXXXX  X X  X    ",
    "        X XXXXX  XX  ",
    "XXXXXXX  XX X XX     ",
    "X     X X XXXXX   X X",
    "X XXX X X   X  X XX  ",
    "X XXX X XX  X  X     ",
    "X XXX X X XX X  X X  ",
    "X     X        XX XX ",
    "XXXXXXX XXXX X  X X  ",
};

// 150 digits, version 7-M, mask 1.
const SymbolRows kNumeric = {
    "XXXXXXX X XXXX X  X XXXXXXX XXX XX  X XXXXXXX",
    "X     X    XX   XXX   X  X       X X  X     X",
    "X XXX X XX    XXXX XX  XX      XXX X  X XXX X",
    "X XXX X  XXXX   XXXXX     X XX XX  XX X XXX X",
    "X XXX X  X  XXXXXXXXXXXXX    XXX XXXX X XXX X",
    "X     X XXXXX X     X   X  X   XXX    X     X",
    "XXXXXXX X X X X X X X X X X X X X X X XXXXXXX",
    "            X XXXX XX   X XX XXX  X          ",
    "X X   XX  X X XXXXXXXXXXX XXXX XXX XX  X  X X",
    " X     XXX XXXX XX   XX      XXX   XXXX     X",
    " X  X XXX XX  X X XXXX   XXXXXXXXXXX XXXXXX  ",
    "X       XXX X XXX  XXXX X  X     X XXX X  XX ",
    "  XX XXXXXX  XXX XXX XX  X XX X XXX XX XXXXXX",
    "X    X XX XX    X  XX  X   X         X X X X ",
    "  X XXX   XXXX X XX X XXXXXXX XXXXX  XXXXXXXX",
    "  X XX X  X X XXX      X XX         X      X ",
    "X XXX XX XX X XXXXX X XXXX   XXXX XXX X  XXXX",
    "X  XX    XX X XX X     XXXX X           XXX  ",
    "XX XXXXXX X   X  XXXXX XXXX  XXXX XXX X  X XX",
    " X XX  X   XXXXXXX    XXX      X XX  XX  XX  ",
    "XX  XXXXX  XXXXXXXXXXXXXX XXXXXXXX XXXXXXXXXX",
    " XXXX   X  X X   X  X   X      X XX X   XXX  ",
    "   XX X X X X      XX X X XXX XXXXX X X XXXXX",
    "XX XX   X    XX X XXX   X   X      XX   X X  ",
    "  XXXXXXXXX X  XX  XXXXXXXXXX X  XXXXXXXXXXXX",
    " X X X XX XXXXXX           XX   X  XX X      ",
    " XX   X XXXXXXX XX X  X X  X  X   X    XXXXX ",
    "  X  X  X X X  XX   XX X     XX         X  X ",
    "   X XX  XXX X  X XX XXXX X  X  XXXX   XX X X",
    "X X     XXXX XXXX X    XX X XXXX  X      XX  ",
    "XXXXXXX X  XXXXXX XX XX X X  XXXXX XXX XXX   ",
    "XX  XX    XXX XXX X  X     X   X XX XXXX XX X",
    "X X   XXX X    X  XXXXX X XXXX   X  XXXXXXX  ",
    "X X X  XXXXXXX X X  XX     X     XX X  XX    ",
    "    X XX X XXXX X X X  XX XXXXX XXX XXXX  X X",
    " XXXX  X     XX  XXXX XXXXX X       X  XX  XX",
    "X  XX X   X X  XX   XXXXXX XXXX   XXXXXXX XXX",
    "        XXXXX       X   XXX     X  XX   X    ",
    "XXXXXXX XXXXX    XX X X XXXXXXX   XXX X XXX X",
    "X     X    X  XX    X   X  XXXXX X  X   XX   ",
    "X XXX X  X      XX XXXXXX   XX XXXXXXXXXXX XX",
    "X XXX X   XXXX   XX  XX X    XXX   X XXX XX X",
    "X XXX X X XXXXX    XXXX  X XXXXXXXXXXX XXX XX",
    "X     X  X XX XX X         X       X XXX XXX ",
    "XXXXXXX XXXXXXXXX XXXXXXXXXXX XXXXXXXXXXXXXXX",
};

// An alphanumeric text of 64 characters, version 7-Q, mask 4.
const SymbolRows kAlnum = {
    "XXXXXXX   X X XXX  XX   X   X  X X  X XXXXXXX",
    "X     X  XX XXX XXXXX  XXXXXX      X  X     X",
    "X XXX X XXX X  XXXXXX XXX   XXXX   X  X XXX X",
    "X XXX X  XX  X    XX     X XXXX    XX X XXX X",
    "X XXX X X X  XX   X XXXXXXXX    X XXX X XXX X",
    "X     X X XX    X XXX   X X  X XX     X     X",
    "XXXXXXX X X X X X X X X X X X X X X X XXXXXXX",
    "             XX     X   X     X  XX X        ",
    " X  X X XX    XX X XXXXXX  XXX   X   X XX X  ",
    "XXX  X    XX   XXXX X X XX  XX X   XXXXXX X X",
    " XXXXXX   X XX  X X  X  XXXXX XXX XX XXXXX X ",
    "XXX    X  XXXXX XXX   X  XXX  XX   X XX XX XX",
    "   XXXX    XX X  X X X   X XX  XX X  X    X X",
    " X X    X XXX  XXXXX  XX   X X  XXXXX XX X   ",
    "  XXXXX X XXX X X  XXX  X   XX   XXXX XXXXXXX",
    "X X    X    XXX  X X  X X    X XX  X X XX XXX",
    " XX XXX XXX XXXXX  XX  XX XX XXX  X XXXXX X X",
    " XX XX   XXXX  XXXX X  X XXX  X XX X XX X X  ",
    " X    XXXXX XXX X  XX  XXX  X   X  X  X      ",
    "  X X  X  XX   X   XXX   XXXX X  X X XX XX XX",
    " XX XXXXX XX  X XXX XXXXXX XX  XX XXXXXXXXX  ",
    "    X   X  XXX     XX   X   XX XXX  X   X  XX",
    "X X X X X X   XX X  X X X    X  XXXXX X X  XX",
    "XXXXX   X  XXXXXXX  X   X X XX  X XXX   XX  X",
    "   XXXXXXXXX XXXX  XXXXXXX      XXXXXXXXX    ",
    " X XX    XX X X X X X XXXXXX  XX  X XX      X",
    "    X XX  X  XX     XXX   XXXXX X  X XX XX   ",
    "  X     XXXX    X XX XXXXXXXXXX  XXXX  XXX X ",
    "XXXXXXXXX       XX  XX    XXXXX  X XXXX X XXX",
    "XXXXXX   X XXX  X X X XX    XX X   X  X X  X ",
    "XX    X  X  XXXXXXXX  XX      XXX X X  XX  X ",
    "X  X X     X X    XXX XXXX  XXXX   X X XX X  ",
    "X  XXXX     X XX  X  X   XXXX XXX X    XXXXXX",
    "  XX X  X XXXXXX XXX      X XXX XXX XX X X XX",
    "    X XX  XXXXXXX   X X XXX  XX  XXX XX XXX X",
    " XXXX      XXX      X   X X  X   XXX   XX X  ",
    "X  XX XXXX X X X  X XXXXX  X XX  X  XXXXX XX ",
    "        XX    XX XX X   X X   XX    X   X X  ",
    "XXXXXXX    X X X X  X X X X X  XX XXX X X   X",
    "X     X  X   X X   XX   X  X  XX  X X   XX X ",
    "X XXX X XXX    X  XXXXXXXXX X  X   XXXXXXXXX ",
    "X XXX X  XX X  X XX    XXX X X XX XXX XX X  X",
    "X XXX X  X XX  XX XX XXX   X X  XXX  XXXXXX  ",
    "X     X XX         X XX     XX    XXXX X  X X",
    "XXXXXXX  X XXX X  X X  XXX   XXX  X  X  X XXX",
};

// An English sentence of 108 bytes, version 7-L, mask 6.
const SymbolRows kByte = {
    "XXXXXXX X XX XX   XXXXX   XXX X X   X XXXXXXX",
    "X     X    X  X X X XX XX    X  X  X  X     X",
    "X XXX X   X   X  XXX XXXX X XX XXX X  X XXX X",
    "X XXX X     XXX  XX  XXXX   X   XX XX X XXX X",
    "X XXX X  X X X   X XXXXXXX   XX X XXX X XXX X",
    "X     X    XX  X    X   X   XXXX      X     X",
    "XXXXXXX X X X X X X X X X X X X X X X XXXXXXX",
    "        X XX  XXX   X   X X XXXX XXX         ",
    "XX XX X   X  X  XX XXXXXXX XX X       X     X",
    "XXXXXX   X  XXX X XXX X XXX XXXXXXXXXXXXX XX ",
    "X X   X XX X  X     XXX      X X  XXX  XX  XX",
    "XX XXX    X   X XXXXX XX    X  XX  XX     XXX",
    "X  XXXX   XXX XX  XX X    X  X  X XX X  XX XX",
    "X   XX  XXX  X X     XX  XX XX X X XX X  XXX ",
    " X   XX X X X XXX XXXX XX     X  X  X XXX X  ",
    "XX      X      XXXXXXX     X XX   X XXX  XX X",
    "X X  XXXXXX XX X XXX X    X   XXXXX  XX     X",
    "X X XX  XXX X  X  X   X XX XX X  XX XX   X XX",
    "  X   XX  X  XXX  X XXXXXX XX  XX   XX  XXX X",
    "XXXX   X XX   XXXXXXXX XX  X  XX X XXX  XXX X",
    "X XXXXXXX XX     XX XXXXXXXXXXX     XXXXX    ",
    "XXX X   XX  XX XX   X   XX XX XXXXXXX   X X  ",
    "XX XX X XX X  X X   X X X XX  X  XXXX X XX  X",
    "   XX   XXXXXX X X  X   XX   XX XXXXX   X X  ",
    "XX XXXXXXXXXXXX X   XXXXX X XX XXXX XXXXX   X",
    "  XX   X XXX  X   X  XX XXX   X X     X  XXX ",
    "X X XXXX XX  X  XXXX XX  XXXX       XX XXXX  ",
    "  XX    X XX  X X X XXXXX X XX     X   XXXXX ",
    "XXXX  X X  X XXXXXX XX X XX XX XXX XXX XXX   ",
    "  X X  X    X XXXX  XXXXX        XX X  XX X X",
    " XXX  X XX XX  XXXX X XXX X  XXX   XX XXX X X",
    "   XX     X XX  XXX  XXX XX X XX  XX X   XXX ",
    "   XXXX   XXX XXX X   X  X XX X  X  XX X    X",
    "X    X  X X X XX XXXX  X XX XXX X X X XXX X X",
    "    X X XXX X  XX     X    XXX   XX  XX    XX",
    " XXXX     XXX  X XXX    XXXXXXX XXX  XXXX XXX",
    "X  XX XXXXXX  XX XXXXXXXXX XX X XXXXXXXXXX X ",
    "        X X XX X    X   X  X  X     X   XX X ",
    "XXXXXXX  XX XX XXX XX X XX XXXXX X  X X X    ",
    "X     X  XXXXXX X   X   X XX  X   X X   XXXXX",
    "X XXX X XXXXX X     XXXXXX   X XXX XXXXXXX  X",
    "X XXX X X X  X  XXXX X   X X  X  XXX X   X  X",
    "X XXX X   XX  X XXXXXXX  X   X  X   XXXXX   X",
    "X     X XX X  X   X    XXXX  X      XXXX XXXX",
    "XXXXXXX XXX      XX   X X        XXXXXX X    ",
};

// 38 Shift JIS characters, version 7-H, mask 7.
const SymbolRows kKanji = {
    "XXXXXXX X  XX XXXXXX X XX     X XX  X XXXXXXX",
    "X     X X XX      X  XX  X  X XX X X  X     X",
    "X XXX X  X X   X    XXXXX XXXXX    X  X XXX X",
    "X XXX X XX XXX   X XX XXXXX X  X X XX X XXX X",
    "X XXX X X XX  X X  XXXXXXX     XX XXX X XXX X",
    "X     X XX XX XXX   X   X XXXX X      X     X",
    "XXXXXXX X X X X X X X X X X X X X X X XXXXXXX",
    "          X    X XXXX   XXX    X X  X        ",
    "   X  X   XXX  X  XXXXXXXXXXX    X X   XXX XX",
    "X   X    XXX    XX X  X   XX   X  X   X   XXX",
    "XX   XX XXXXX X   X  XXX  X XXXXX XX X X XXXX",
    "X  X X X X  X X X XX         X XXXXX XX      ",
    " X   XX XXXXXX  XXXXX   XX X  X XX  X XXX  X ",
    "   XXX X XXX X  XXXXXXXX XX  XX    XX  X XX X",
    "XXX XXX   X  X XX  XX  X  X    X  XXXX   X   ",
    " XX  X X X  XX     X    X   X X  XX XX XXX   ",
    "XX    XXXX  XX X    X     X    XXXXXXXX X XXX",
    "X    X  X  XX XX X          XXXXX XXX   XXXX ",
    "X XXX XX   XX X  X X XX XXX   XX X XX  X XX X",
    " XX  X X X XXX XXX XXX    XXXX   X     X    X",
    "  X XXXXX X    XX  XXXXXXX X  X  X  XXXXX XX ",
    "XX XX   XXX X XX   XX   XX   X X  X X   XXXXX",
    "X  XX X X   X XXX X X X X    XX X  XX X X  XX",
    "X   X   XX XXX    XXX   XXXXX X  XXXX   XXXX ",
    "XXXXXXXXXX X XXX XX XXXXX XX     X  XXXXX XXX",
    "  XXXX   X XX X  X  XX  X X   XXXX     XX X  ",
    " XX   XX X  X   XX X X    XXX X X   XX  XX  X",
    "   XX   X   XX  XX X  X   XXX XX XXX X   X XX",
    "XXX X X XX  XX      XXX XXXX  XXX XXX   X   X",
    "  X XX  XX XXXXXX   X XX   X X  X         X X",
    "X X   X   X X  XX  XXXX X  X  XX X XX  XXX X ",
    "XXXX       X  XX XX   XXX   XXXX XXX  XX XX X",
    "  XXXXXX XXXX XX       X X   XXX XX X  X  XX ",
    "XX X    XX XX X  X   X  X X     X    X   X  X",
    "    X X  XXXXXX    X X XXXX XX X XX X XXXX XX",
    " XXXX  X X  X X XX  X XX  XX X  X      X X   ",
    "X  XX XXXXXX  XXXXXXXXXXX X   X    XXXXXX  XX",
    "        X  X     XXXX   XXXXX X    XX   XXX  ",
    "XXXXXXX   X X  X XX X X X XX   XXX  X X X  XX",
    "X     X   X    X  X X   X X X XXX X X   XXXXX",
    "X XXX X    X XX XXX XXXXX X X X  X  XXXXX X X",
    "X XXX X X XX  XXXX X   XXXX     X X   XX  XX ",
    "X XXX X  XX  X XX   XXX  XXX  XX X    X  X  X",
    "X     X   XX XX  XXXX X  XXXX XXX XXX X      ",
    "XXXXXXX  X   XX XXX XX   X  XX XX XX    XX  X",
};
// clang-format on

std::string Digits150() {
  // Twelve copies of the 13-digit number reach 156 characters, and the resize cuts them to 150.
  // The length divides by three, so the numeric segment has 50 full groups: 4 mode bits, 10 count
  // bits and 500 data bits. Any change to the digits needs new rows in kNumeric.
  std::string digits;
  while (digits.size() < 150) digits += "0308001000032";
  digits.resize(150);
  return digits;
}

// 38 byte pairs from both Shift JIS lead ranges with trail bytes across
// 0x40..0xFC.
std::string ShiftJisText() {
  // Six leads lie in 0x81..0x9F and two in 0xE0..0xEA. QR Kanji mode ends at 0xEBBF, so a lead of
  // 0xEB would accept only part of the trail range, while these eight accept it up to 0xFC.
  const int leads[] = {0x88, 0x93, 0x96, 0x8C, 0xE0, 0xEA, 0x81, 0x9F};
  std::string s;
  for (int k = 0; k < 38; ++k) {
    // 0xBD is 189, so the trail runs from 0x40 up to at most 0x40 + 188 = 0xFC. Since 37 and 189
    // share no factor, the 38 offsets differ: k = 1 gives 0x65, k = 5 gives 0xF9 and k = 6 wraps
    // round to 0x61.
    const int trail = 0x40 + (k * 37) % 0xBD;
    s += static_cast<char>(leads[k % 8]);
    // 0x7F is no Shift JIS trail byte, and a pair holding it would not be a Kanji character.
    s += static_cast<char>(trail == 0x7F ? 0x80 : trail);
  }
  // The 76 bytes take 4 + 8 + 38 x 13 = 506 bits as Kanji, within the 528 of 7-H. As plain bytes
  // they would need 620, so they fit the golden version only if the encoder recognizes the pairs.
  return s;
}

// Version, level and mask have no defaults here, so each call states the three values on which a
// whole-symbol comparison depends. The explicit length lets text carry bytes such as 0x01 or 0xFE.
// A text that does not fit comes back as an empty optional.
std::optional<clsQRCode::Symbol> Encoded(clsQRCode& qr, const std::string& text, int version,
                                         int level, int mask) {
  return qr.EncodeSymbol(reinterpret_cast<const std::uint8_t*>(text.data()),
                         static_cast<int>(text.size()), version, level, mask);
}

struct Golden {
  const char* name;
  std::string text;
  // These pin the choices the encoder could otherwise make for itself, since another version or
  // mask would give a different but equally readable symbol.
  int version, level, mask;
  int mode;  // the one segment's mode
  // A reference, so it must be bound to rows that outlive the table; the constants above last for
  // the whole program.
  const SymbolRows& rows;
};

TEST(GoldenMatrix, TheStandardsExampleAndOneSymbolPerMode) {
  // The five rows cover all four levels and five different masks. The alphanumeric text holds the
  // nine characters of that mode that are neither letters nor digits, the space among them. Each
  // text is expected to form a single segment.
  const Golden goldens[] = {
      {"Annex I", "01234567", 1, 2, 2, clsQRCode::kNumeric, kAnnex},
      {"numeric", Digits150(), 7, 2, 1, clsQRCode::kNumeric, kNumeric},
      {"alphanumeric", "KESTRUNE WORK ORDERS: 12 METERS 3 SEALS - $45.00 *OK* +5% /END", 7, 3, 4,
       clsQRCode::kAlphanumeric, kAlnum},
      {"byte",
       "Kestrune field report: the meter box at the corner was sealed, photographed and checked "
       "by the night shift.",
       7, 1, 6, clsQRCode::kByte, kByte},
      {"Kanji", ShiftJisText(), 7, 4, 7, clsQRCode::kKanji, kKanji},
  };
  // Sharing one encoder means that the step from 21 to 45 modules a side, and from one mode to the
  // next, must leave nothing behind.
  clsQRCode qr;
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.name);
    const auto s = Encoded(qr, g.text, g.version, g.level, g.mask);
    ASSERT_TRUE(s);
    // The next line indexes the first segment, so the count must be settled first. A text split in
    // two could still decode correctly but would give other modules, and these checks name that
    // cause before the row comparison reports its effect.
    ASSERT_EQ(s->segments.size(), 1u);
    EXPECT_EQ(s->segments[0].mode, g.mode);
    // RowsDifference returns an empty string for equal symbols, so on failure the test prints the
    // string it returned instead.
    EXPECT_EQ(RowsDifference(RowsOf(*s), g.rows), "");
  }
}

// The golden rows are a symbol a reader accepts, not just our own output
// written down: zxing-cpp reads each one back as its text.
TEST(GoldenMatrix, TheGoldenRowsReadBack) {
  // The encoder is not called in this test; only the rows above are drawn and read. The texts must
  // match those of the previous table, so a change to one belongs in both.
  const std::pair<const SymbolRows*, std::string> goldens[] = {
      {&kAnnex, "01234567"},
      {&kNumeric, Digits150()},
      {&kAlnum, "KESTRUNE WORK ORDERS: 12 METERS 3 SEALS - $45.00 *OK* +5% /END"},
      {&kByte,
       "Kestrune field report: the meter box at the corner was sealed, photographed and checked "
       "by the night shift."},
      {&kKanji, ShiftJisText()},
  };
  for (const auto& [rows, text] : goldens) {
    // Symbols are square, so the row count is also the width: 21 for version 1 and 17 + 4 x 7 = 45
    // for version 7.
    const int n = static_cast<int>(rows->size());
    std::vector<std::uint8_t> cells;
    for (const std::string& row : *rows) {
      // The rows are joined into one flat array, so each must be exactly n characters long: a
      // missing space at a row's end would shift the modules of all rows after it. 'X' becomes 1,
      // anything else 0.
      for (char c : row) cells.push_back(c == 'X' ? 1 : 0);
    }
    const auto picture = mdlFakeBarCode::MatrixToPicture(cells.data(), n, n, 4, 4, 4, 4);
    ASSERT_TRUE(picture);
    EXPECT_EQ(ReadQrBytes(*picture).value_or("<unreadable>"), text) << "side " << n;
  }
}

// One text and the arguments to encode it with. There are no expected modules, because qrcodegen
// produces them at run time.
struct Comparison {
  const char* name;
  std::string text;
  int version;  // 0: the automatic choice
  // Levels run from 1 to 4 and masks from 0 to 7. Both go unchanged to both encoders, so they must
  // be in range: a value that our encoder replaces would still reach qrcodegen as written.
  int level, mask;
};

// Whole copies are added until the length is reached, then the surplus is cut, possibly in the
// middle of a piece. For 700 digits, 54 copies of 13 make 702 and two digits go. The piece must
// not be empty unless length is 0, or the loop would never end.
std::string Repeated(const std::string& piece, std::size_t length) {
  std::string s;
  while (s.size() < length) s += piece;
  s.resize(length);
  return s;
}

// Whole symbols against qrcodegen's at our version, level and mask: texts of
// one and of several segments, every level and mask, the versions where the
// geometry changes (remainder bits at 2, version information from 7, the
// wider count fields from 10 and 27, version 40), short and long blocks.
TEST(QrcodegenComparison, TableOfTexts) {
  // Some lengths sit at or near a limit. 5596 digits take 4 + 14 + 18654 = 18672 bits, exactly the
  // 2334 data codewords of 40-M, so neither terminator nor padding fits; 1270 bytes leave three
  // bytes of room in 40-H. The 12 bytes of Chinese text form six valid Kanji pairs, 90 bits
  // against 108 in byte mode.
  const Comparison rows[] = {
      {"empty", "", 0, 2, 0},
      {"work order", "0308001000032", 0, 2, 0},
      {"byte then digits", "a12345", 0, 1, 3},
      {"letters", "HELLO WORLD", 0, 3, 5},
      {"one alphanumeric", "1A", 2, 4, 6},
      {"Chinese UTF-8 as Kanji pairs", "\xE6\x89\x8D\xE8\x83\xBD\xE7\x94\x9F\xE6\x88\x90", 0, 2, 7},
      {"code page 936 list",
       "-[\xBA\xF3\xCC\xB3]03080010000320000007\r\n-[\xB6\xAB\xBD\xD6]000014\r\n"
       "-[\xB1\xB1\xB9\xD8]000021",
       0, 2, 1},
      {"link", "http://10.160.12.8:8080/pms/workorder/view?id=03080010000320000001&type=2", 0, 1,
       2},
      {"mixed 300", Repeated("[DONGJIE]0308001000032 METER READY, checked by Wang\r\n", 300), 0, 3,
       4},
      {"class 2 digits", Repeated("0308001000032", 700), 0, 4, 2},
      {"class 3 bytes", Repeated("the meter box at the corner; ", 1500), 0, 1, 6},
      {"version 40 digits", Repeated("0308001000032", 5596), 40, 2, 0},
      {"version 40 letters", Repeated("KESTRUNE WORK ORDER ", 3000), 40, 1, 7},
      {"version 40-H bytes", Repeated("Kestrune \x01\xFE", 1270), 40, 4, 3},
  };
  clsQRCode qr;
  for (const Comparison& row : rows) {
    SCOPED_TRACE(row.name);
    const auto s = Encoded(qr, row.text, row.version, row.level, row.mask);
    ASSERT_TRUE(s);
    // qrcodegen is handed the segments and the version our encoder chose, so a different split
    // cannot cause a mismatch. The comparison does not show whether another split would be shorter
    // or a smaller version enough. s->version is used because row.version may be 0.
    const auto theirs = QrcodegenRows(row.text, s->segments, s->version, row.level, row.mask);
    ASSERT_TRUE(theirs) << "qrcodegen refused version " << s->version;
    EXPECT_EQ(RowsDifference(RowsOf(*s), *theirs), "") << "version " << s->version;
  }
}

// Every version's geometry: a short text at each fixed version 1..40, the
// level and the mask going round with the version.
TEST(QrcodegenComparison, EveryVersion) {
  // These 14 bytes fit each version at the level it is paired with. The tightest is 1-M, where
  // even a single byte segment takes 4 + 8 + 112 = 124 of 128 bits; one more byte in that form
  // would need 132.
  const std::string text = "Kestrune 12345";
  clsQRCode qr;
  for (int v = 1; v <= 40; ++v) {
    const int level = 1 + v % 4;
    // As 8 is a multiple of 4, level and mask move together: level 2 meets masks 1 and 5 and no
    // others. Eight of the 32 combinations occur, each at five versions; the table of texts adds
    // others, such as level 2 with mask 0.
    const int mask = v % 8;
    const auto s = Encoded(qr, text, v, level, mask);
    ASSERT_TRUE(s) << "version " << v;
    const auto theirs = QrcodegenRows(text, s->segments, v, level, mask);
    ASSERT_TRUE(theirs) << "version " << v;
    // A mismatch does not stop the loop, so one run lists each version whose modules differ.
    EXPECT_EQ(RowsDifference(RowsOf(*s), *theirs), "") << "version " << v;
  }
}

}  // namespace
}  // namespace kestrune
