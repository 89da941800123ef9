// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "PictureStyle.h"
#include "mdlFakeBarCode.h"

namespace kestrune {

// An SVG document of the picture: viewBox in picture pixels (modules), the
// background and all dark modules in one path.  Its size is style.scale CSS
// pixels per module, or, with a dpi, the physical size those pixels have at
// that resolution (in inches).  A colour's alpha becomes its fill-opacity.
std::string SvgImage(const mdlFakeBarCode::Picture& picture, const PictureStyle& style);

// The same, black on white, `scale` CSS pixels per module.
std::string SvgImage(const mdlFakeBarCode::Picture& picture, int scale);

}  // namespace kestrune
