#pragma once
// Encoder pictures as Qt images.  Scaling is by whole pixels per module and
// never smooths: every module then has the same width on screen, which is
// what a phone camera needs to read a dense code.

#include <QImage>

#include "mdlFakeBarCode.h"

namespace kestrune {

// The picture at `scale` (>= 1) pixels per pixel, as an 8-bit grey image:
// white 255, black 0, grey 128; other values black.  A null image for
// scale < 1.
QImage PictureToImage(const mdlFakeBarCode::Picture& picture, int scale);

// The largest whole scale at which a width x height picture fits a
// boxWidth x boxHeight box; 0 when it does not fit even at scale 1.
int FitScale(int width, int height, int boxWidth, int boxHeight);

}  // namespace kestrune
