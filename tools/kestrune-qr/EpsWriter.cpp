// SPDX-License-Identifier: GPL-3.0-or-later
#include "EpsWriter.h"

#include <cstdio>

#include "Raster.h"

namespace kestrune {
namespace {

// PostScript takes each channel from 0 to 1: 255 becomes 1.0000 and 51 becomes 0.2000. Alpha is
// not written.
std::string RgbColour(const Rgba& c) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f %.4f %.4f setrgbcolor\n", c.r / 255.0, c.g / 255.0,
                c.b / 255.0);
  return text;
}

}  // namespace

std::string EpsImage(const mdlFakeBarCode::Picture& picture, const PictureStyle& style) {
  const int scale = style.scale < 1 ? 1 : style.scale;
  const int w = picture.Width(), h = picture.Height();
  std::string out = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: kestrune-qr\n%%BoundingBox: 0 0 " +
                    std::to_string(w * scale) + " " + std::to_string(h * scale) +
                    "\n%%Pages: 1\n%%EndComments\n";
  // PostScript's y runs upwards: row y of the picture is at h - 1 - y.
  out += "gsave\n" + std::to_string(scale) + " " + std::to_string(scale) + " scale\n";
  // Each call leaves x, y and a width on the stack; the 1 adds the height that rectfill expects
  // last.
  out += "/r { 1 rectfill } bind def\n";
  out += RgbColour(style.background);
  // The background covers the whole picture first, so the loops need to draw only dark pixels.
  out += "0 0 " + std::to_string(w) + " " + std::to_string(h) + " rectfill\n";
  out += RgbColour(style.foreground);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w;) {
      if (!IsDarkPixel(picture.At(x, y))) {
        ++x;
        continue;
      }
      // Neighbouring dark pixels become one rectangle, which shortens the file. With h = 4, a top
      // row dark at 0, 1 and 3 gives "0 3 2 r" and "3 3 1 r".
      int run = 1;
      while (x + run < w && IsDarkPixel(picture.At(x + run, y))) ++run;
      out +=
          std::to_string(x) + " " + std::to_string(h - 1 - y) + " " + std::to_string(run) + " r\n";
      x += run;
    }
  }
  out += "grestore\nshowpage\n%%EOF\n";
  return out;
}

}  // namespace kestrune
