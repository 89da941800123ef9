// SPDX-License-Identifier: GPL-3.0-or-later
// Symbols checked module for module against the golden ones
// (GoldenSymbols.h).  A reader corrects errors, so reading a symbol back
// cannot see one wrong module; this test can, on every architecture the
// encoder is built for (GoldenPeerTest.cpp reads the golden rows back).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenSymbols.h"
#include "SymbolRows.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

using namespace kestrune::golden;
using kestrune::testing::RowsDifference;
using kestrune::testing::RowsOf;
using kestrune::testing::SymbolRows;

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

}  // namespace
}  // namespace kestrune
