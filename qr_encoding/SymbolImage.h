// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encoder's picture as the windows hold it: one grey pixel per module.

#include <QImage>

#include "PictureImage.h"
#include "mdlFakeBarCode.h"

namespace kestrune {

// White 255, black 0, grey 128 (any other value black, as a DIB's colour
// table maps it); nullptr for no picture.
ModuleImage SymbolModules(const mdlFakeBarCode::PicturePtr& picture);

// The picture at `scale` (>= 1) pixels per module; a null image for scale
// < 1 or no picture.
QImage PictureToImage(const mdlFakeBarCode::Picture& picture, int scale);

}  // namespace kestrune
