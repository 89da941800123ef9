// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "PictureStyle.h"
#include "mdlFakeBarCode.h"

namespace kestrune {

// An Encapsulated PostScript picture: a bounding box of style.scale points
// per picture pixel, the background filled, the dark pixels as one filled
// rectangle per horizontal run.  PostScript has no transparency: the alpha
// of the colours is ignored.
std::string EpsImage(const mdlFakeBarCode::Picture& picture, const PictureStyle& style);

}  // namespace kestrune
