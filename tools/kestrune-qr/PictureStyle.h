// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a picture file is drawn: pixels per module, resolution and colours.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrune {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

inline constexpr Rgba kOpaqueBlack{0, 0, 0, 255};
inline constexpr Rgba kOpaqueWhite{255, 255, 255, 255};

// "RRGGBB" or "RRGGBBAA" in hexadecimal, either case; none for anything else.
std::optional<Rgba> ParseRgba(std::string_view text);

struct PictureStyle {
  int scale = 8;  // pixels per module, >= 1
  int dpi = 0;    // 0: the file states no resolution
  Rgba foreground = kOpaqueBlack;
  Rgba background = kOpaqueWhite;
  bool svgInline = false;  // SVG without the XML declaration, for embedding

  bool BlackOnWhite() const { return foreground == kOpaqueBlack && background == kOpaqueWhite; }
};

}  // namespace kestrune
