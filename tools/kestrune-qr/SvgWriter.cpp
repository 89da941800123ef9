// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgWriter.h"

#include <cstdio>

#include "Raster.h"

namespace kestrune {
namespace {

// Builds the SVG document as one string: a background rectangle, then a single path holding the
// dark runs. SvgImage scans the picture row by row and leaves the colour attributes to Fill and
// the outer size to Length. The overload with a bare scale fills in a default PictureStyle and
// calls the other.
std::string Fill(const Rgba& c) {
  char text[64];
  std::snprintf(text, sizeof text, "fill=\"#%02X%02X%02X\"", c.r, c.g, c.b);
  std::string out = text;
  if (c.a != 255) {
    // Alpha 128 is written as 0.502.
    std::snprintf(text, sizeof text, " fill-opacity=\"%.4g\"", c.a / 255.0);
    out += text;
  }
  return out;
}

std::string Length(int pixels, int dpi) {
  // A number without a unit is read as CSS pixels.
  if (dpi <= 0) return std::to_string(pixels);
  char text[64];
  // For example, 232 pixels at 300 dpi become 0.7733in.
  std::snprintf(text, sizeof text, "%.4fin", static_cast<double>(pixels) / dpi);
  return text;
}

}  // namespace

std::string SvgImage(const mdlFakeBarCode::Picture& picture, int scale) {
  PictureStyle style;
  style.scale = scale;
  return SvgImage(picture, style);
}

std::string SvgImage(const mdlFakeBarCode::Picture& picture, const PictureStyle& style) {
  const std::string w = std::to_string(picture.Width());
  const std::string h = std::to_string(picture.Height());
  std::string out =
      std::string(style.svgInline ? "" : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 " + w + " " + h +
      "\" width=\"" + Length(picture.Width() * style.scale, style.dpi) + "\" height=\"" +
      Length(picture.Height() * style.scale, style.dpi) + "\" shape-rendering=\"crispEdges\">\n" +
      "<rect width=\"" + w + "\" height=\"" + h + "\" " + Fill(style.background) + "/>\n<path d=\"";
  // One rectangle per horizontal run of dark modules keeps the path short.
  bool first = true;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width();) {
      if (!IsDarkPixel(picture.At(x, y))) {
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < picture.Width() && IsDarkPixel(picture.At(x + run, y))) ++run;
      if (!first) out += ' ';
      first = false;
      out += "M" + std::to_string(x) + "," + std::to_string(y) + "h" + std::to_string(run) +
             "v1h-" + std::to_string(run) + "z";
      x += run;
    }
  }
  out += "\" " + Fill(style.foreground) + "/>\n</svg>\n";
  return out;
}

}  // namespace kestrune
