// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text reports of a finished symbol for --matrix and --info.

#include <string>

#include "clsQRCode.h"

namespace kestrune {

// The Side() x Side() modules, one row per line, "1" dark and "0" light, no
// quiet zone.
std::string MatrixText(const clsQRCode::Symbol& symbol);

// "version: V", "level: L|M|Q|H", "mask: M", "segments: MODE COUNT, ..." (or
// "none"), "data bits: N" (terminator included) and "capacity: N data bits",
// one per line.
std::string InfoText(const clsQRCode::Symbol& symbol, int capacityBits);

// "L", "M", "Q", "H" for 1..4; "?" otherwise.
std::string LevelName(int level);

}  // namespace kestrune
