// SPDX-License-Identifier: GPL-3.0-or-later
// The golden symbols and our own against independent code: zxing-cpp reads
// the golden rows back, and whole symbols are compared with qrcodegen's at
// the same version, level and mask.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenSymbols.h"
#include "QrcodegenSymbol.h"
#include "ZxingRead.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

using namespace kestrune::golden;
using kestrune::testing::QrcodegenRows;
using kestrune::testing::ReadQrBytes;
using kestrune::testing::RowsDifference;
using kestrune::testing::RowsOf;

// The golden rows are a symbol a reader accepts, not just our own output
// written down: zxing-cpp reads each one back as its text.
TEST(GoldenMatrix, TheGoldenRowsReadBack) {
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
    const int n = static_cast<int>(rows->size());
    std::vector<std::uint8_t> cells;
    for (const std::string& row : *rows) {
      for (char c : row) cells.push_back(c == 'X' ? 1 : 0);
    }
    const auto picture = mdlFakeBarCode::MatrixToPicture(cells.data(), n, n, 4, 4, 4, 4);
    ASSERT_TRUE(picture);
    EXPECT_EQ(ReadQrBytes(*picture).value_or("<unreadable>"), text) << "side " << n;
  }
}

struct Comparison {
  const char* name;
  std::string text;
  int version;  // 0: the automatic choice
  int level, mask;
};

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
    const auto theirs = QrcodegenRows(row.text, s->segments, s->version, row.level, row.mask);
    ASSERT_TRUE(theirs) << "qrcodegen refused version " << s->version;
    EXPECT_EQ(RowsDifference(RowsOf(*s), *theirs), "") << "version " << s->version;
  }
}

// Every version's geometry: a short text at each fixed version 1..40, the
// level and the mask going round with the version.
TEST(QrcodegenComparison, EveryVersion) {
  const std::string text = "Kestrune 12345";
  clsQRCode qr;
  for (int v = 1; v <= 40; ++v) {
    const int level = 1 + v % 4;
    const int mask = v % 8;
    const auto s = Encoded(qr, text, v, level, mask);
    ASSERT_TRUE(s) << "version " << v;
    const auto theirs = QrcodegenRows(text, s->segments, v, level, mask);
    ASSERT_TRUE(theirs) << "version " << v;
    EXPECT_EQ(RowsDifference(RowsOf(*s), *theirs), "") << "version " << v;
  }
}

}  // namespace
}  // namespace kestrune
