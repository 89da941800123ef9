// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextWriter.h"

#include "Raster.h"

namespace kestrune {
namespace {

// Draws a picture as lines of characters in one of three ways, which TextArt picks by the output
// type. HalfBlockLines packs two rows into a line and serves both UTF-8 types, which differ only
// in the strings around each line. AnsiLines and AsciiLines spend two characters on a module and
// treat margin rows like any others.
std::string HalfBlockLines(const mdlFakeBarCode::Picture& picture, int margin, bool invert,
                           const char* prefix, const char* suffix) {
  const int width = picture.Width();
  // With margin 4 and a symbol of side 21 the height is 29 and this is 25.
  const int symbolEnd = picture.Height() - margin;  // first row below the symbol
  // true: drawn as the upper or lower half of a block.
  auto block = [&](int x, int y) {
    // The row test comes first, so a row past the symbol is light without being read; with margin
    // 0 that row is not in the picture.
    const bool light = y >= symbolEnd || !IsDarkPixel(picture.At(x, y));
    return light != invert;
  };
  std::string out;
  auto marginLines = [&] {
    // The division rounds down: margin 4 gives two lines, margin 3 gives one.
    for (int i = 0; i < margin / 2; ++i) {
      out += prefix;
      for (int x = 0; x < width; ++x) out += invert ? " " : "█";
      out += suffix;
      out += '\n';
    }
  };
  marginLines();
  // Side 21 takes 11 lines, the last one pairing row 20 of the symbol with a light row.
  for (int y = margin; y < symbolEnd; y += 2) {
    out += prefix;
    for (int x = 0; x < width; ++x) {
      const bool upper = block(x, y), lower = block(x, y + 1);
      out += upper ? (lower ? "█" : "▀") : (lower ? "▄" : " ");
    }
    out += suffix;
    out += '\n';
  }
  marginLines();
  return out;
}

std::string AnsiLines(const mdlFakeBarCode::Picture& picture) {
  static const char* const kLight = "\x1b[47m";
  static const char* const kDark = "\x1b[40m";
  std::string out;
  for (int y = 0; y < picture.Height(); ++y) {
    out += kLight;
    // Matches the light colour just written, so a line that starts light needs no second code.
    bool dark = false;
    for (int x = 0; x < picture.Width(); ++x) {
      const bool d = IsDarkPixel(picture.At(x, y));
      if (d != dark) out += d ? kDark : kLight;
      dark = d;
      out += "  ";
    }
    // The light colour is restored before the reset, whatever the margin.
    if (dark) out += kLight;
    out += "\x1b[0m\n";
  }
  return out;
}

std::string AsciiLines(const mdlFakeBarCode::Picture& picture, bool invert) {
  std::string out;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      out += IsDarkPixel(picture.At(x, y)) != invert ? "##" : "  ";
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::string TextArt(const mdlFakeBarCode::Picture& picture, int margin, OutputType type,
                    bool invert) {
  switch (type) {
    case OutputType::kUtf8:
      return HalfBlockLines(picture, margin, invert, "", "");
    case OutputType::kAnsiUtf8:
      return HalfBlockLines(picture, margin, invert, "\x1b[40;37;1m", "\x1b[0m");
    case OutputType::kAnsi:
      return AnsiLines(picture);
    case OutputType::kAscii:
      return AsciiLines(picture, invert);
    default:
      return {};
  }
}

}  // namespace kestrune
