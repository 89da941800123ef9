// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "mdlFakeBarCode.h"

namespace kestrune {

// The picture as UTF-8 text, two pixel rows per line: "█" both light, "▀"
// upper light, "▄" lower light, " " both dark.  Light pixels are the blocks,
// so the code reads dark-on-light on a terminal with light text on a dark
// background; invert draws the dark pixels as blocks instead, for dark text on
// a light background.  An odd last row leaves the lower halves blank.
std::string TerminalArt(const mdlFakeBarCode::Picture& picture, bool invert);

}  // namespace kestrune
