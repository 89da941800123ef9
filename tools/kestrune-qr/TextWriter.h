// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The symbol drawn with characters, line for line as qrencode draws its text
// types, so that output compared or pasted between the two looks the same.

#include <string>

#include "CommandLine.h"
#include "mdlFakeBarCode.h"

namespace kestrune {

// `picture` holds the symbol with `margin` light modules around it (see
// WithMargin); `type` is one of the text types.
//  UTF8: two module rows per line, "█" both light, "▀" upper light, "▄" lower
//    light, " " both dark.  The rows are paired from the symbol's first row,
//    the margin above and below drawn as margin / 2 lines of blocks, and the
//    symbol's odd last row paired with a light row.  invert swaps light and
//    dark.
//  ANSIUTF8: the same lines between "ESC[40;37;1m" and "ESC[0m".
//  ANSI: one line per module row, two spaces per module on a white ("ESC[47m")
//    or black ("ESC[40m") background, each colour set where it changes, and
//    white again before the "ESC[0m" that ends the line.
//  ASCII: one line per module row, "##" dark and "  " light (invert swaps).
std::string TextArt(const mdlFakeBarCode::Picture& picture, int margin, OutputType type,
                    bool invert);

}  // namespace kestrune
