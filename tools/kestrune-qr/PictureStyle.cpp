// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureStyle.h"

namespace kestrune {
namespace {

// Turns hexadecimal colour text into an Rgba, two digits per channel; HexDigit answers -1 for a
// character that is no digit, and ParseRgba then refuses the whole text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Rgba> ParseRgba(std::string_view text) {
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // The preset 255 stays when the text has only six digits.
  std::uint8_t parts[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    parts[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Rgba{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace kestrune
