// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "PictureStyle.h"
#include "mdlFakeBarCode.h"

namespace kestrune {

// The bytes of a 1-bit greyscale PNG of the picture (black dark, white light;
// grey counts as light), `scale` pixels per picture pixel (below 1 means 1, above 56 means 56),
// compressed by libdeflate; "" if memory runs out.
std::string PngImage(const mdlFakeBarCode::Picture& picture, int scale);

// The same at style.scale; other colours than opaque black on white make a
// 1-bit palette PNG (with a tRNS chunk where a colour is not opaque), and a
// dpi is stated in a pHYs chunk (pixels per metre, rounded).
std::string PngImage(const mdlFakeBarCode::Picture& picture, const PictureStyle& style);

}  // namespace kestrune
