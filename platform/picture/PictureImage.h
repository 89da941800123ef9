// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of modules as the windows hold them: one pixel per module, an
// 8-bit grey image (255 light, 0 dark, 128 grey), shared and never changed
// once made.  Scaling is by whole pixels per module and never smooths:
// every module then has the same width on screen, which is what a phone
// camera needs to read a dense code.

#include <QImage>
#include <memory>

namespace kestrune {

using ModuleImage = std::shared_ptr<const QImage>;

// Wraps `image` as 8-bit grey; nullptr for a null image.
ModuleImage MakeModuleImage(const QImage& image);

// `modules` at `scale` (>= 1) pixels per module, unsmoothed, as 8-bit grey
// or, for the screen, as Format_RGB32: the backing store's own format, so
// painting it is a plain copy with no conversion on the way.  A null image
// for scale < 1, a null input, a format other than those two, or a result
// too large to allocate.
QImage ScaleModules(const QImage& modules, int scale,
                    QImage::Format format = QImage::Format_Grayscale8);

// The largest whole scale at which a width x height picture fits a
// boxWidth x boxHeight box; 0 when it does not fit even at scale 1.
int FitScale(int width, int height, int boxWidth, int boxHeight);

}  // namespace kestrune
