// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "mdlFakeBarCode.h"

namespace kestrune {

// An SVG document of the picture: viewBox in picture pixels (modules), a
// white background and all dark modules in one path, shown `scale` CSS
// pixels per module.
std::string SvgImage(const mdlFakeBarCode::Picture& picture, int scale);

}  // namespace kestrune
