// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The golden symbols, written out as rows ('X' dark, ' ' light) with the
// mask pinned: the standard's worked example (ISO/IEC 18004, Annex I:
// "01234567" at 1-M) and one version 7 symbol per mode, with version
// information; and the texts they carry.

#include <cstdint>
#include <optional>
#include <string>

#include "SymbolRows.h"
#include "clsQRCode.h"

namespace kestrune::golden {

using kestrune::testing::SymbolRows;

// clang-format off
// ISO/IEC 18004, Annex I: "01234567", version 1-M, mask 2.
inline const SymbolRows kAnnex = {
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
inline const SymbolRows kNumeric = {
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
inline const SymbolRows kAlnum = {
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
inline const SymbolRows kByte = {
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
inline const SymbolRows kKanji = {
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

inline std::string Digits150() {
  std::string digits;
  while (digits.size() < 150) digits += "0308001000032";
  digits.resize(150);
  return digits;
}

// 38 byte pairs from both Shift JIS lead ranges with trail bytes across
// 0x40..0xFC.
inline std::string ShiftJisText() {
  const int leads[] = {0x88, 0x93, 0x96, 0x8C, 0xE0, 0xEA, 0x81, 0x9F};
  std::string s;
  for (int k = 0; k < 38; ++k) {
    const int trail = 0x40 + (k * 37) % 0xBD;
    s += static_cast<char>(leads[k % 8]);
    s += static_cast<char>(trail == 0x7F ? 0x80 : trail);
  }
  return s;
}

inline std::optional<clsQRCode::Symbol> Encoded(clsQRCode& qr, const std::string& text, int version,
                                                int level, int mask) {
  return qr.EncodeSymbol(reinterpret_cast<const std::uint8_t*>(text.data()),
                         static_cast<int>(text.size()), version, level, mask);
}

}  // namespace kestrune::golden
