// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgWriter.h"

#include "Raster.h"

namespace kestrune {

std::string SvgImage(const mdlFakeBarCode::Picture& picture, int scale) {
  const std::string w = std::to_string(picture.Width());
  const std::string h = std::to_string(picture.Height());
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 " +
      w + " " + h + "\" width=\"" + std::to_string(picture.Width() * scale) + "\" height=\"" +
      std::to_string(picture.Height() * scale) + "\" shape-rendering=\"crispEdges\">\n" +
      "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n<path d=\"";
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
  out += "\" fill=\"#000000\"/>\n</svg>\n";
  return out;
}

}  // namespace kestrune
