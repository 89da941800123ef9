// SPDX-License-Identifier: GPL-3.0-or-later
#include "SymbolReport.h"

#include "Raster.h"

namespace kestrune {
namespace {

// Formats an encoded symbol as plain text, reading its fields without changing them. InfoText
// joins the segments into one list, naming them through ModeName and the level through LevelName;
// MatrixText walks the modules themselves. Values outside the known ones get a placeholder, so a
// report is still produced.
const char* ModeName(std::int32_t mode) {
  switch (mode) {
    case clsQRCode::kByte:
      return "byte";
    case clsQRCode::kNumeric:
      return "numeric";
    case clsQRCode::kAlphanumeric:
      return "alphanumeric";
    case clsQRCode::kKanji:
      return "kanji";
  }
  return "unknown";
}

}  // namespace

std::string LevelName(int level) {
  // The range test comes first because level - 1 indexes the letters: 2 gives "M".
  return level >= 1 && level <= 4 ? std::string(1, "LMQH"[level - 1]) : "?";
}

std::string MatrixText(const clsQRCode::Symbol& symbol) {
  const int side = symbol.Side();
  std::string out;
  // The extra one per row is for the newline: side 21 needs 22 * 21 = 462 characters.
  out.reserve(static_cast<std::size_t>(side + 1) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) out += IsDarkPixel(symbol.Module(x, y)) ? '1' : '0';
    out += '\n';
  }
  return out;
}

std::string InfoText(const clsQRCode::Symbol& symbol, int capacityBits) {
  std::string segments;
  for (const clsQRCode::Segment& s : symbol.segments) {
    if (!segments.empty()) segments += ", ";
    segments += ModeName(s.mode) + std::string(" ") + std::to_string(s.count);
  }
  if (segments.empty()) segments = "none";
  return "version: " + std::to_string(symbol.version) + "\nlevel: " + LevelName(symbol.ecLevel) +
         "\nmask: " + std::to_string(symbol.mask) + "\nsegments: " + segments +
         "\ndata bits: " + std::to_string(symbol.dataBits) +
         "\ncapacity: " + std::to_string(capacityBits) + " data bits\n";
}

}  // namespace kestrune
