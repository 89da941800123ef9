// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the first hand-off to the QR window would otherwise load after the
// click: the image-format plugins Qt's X11 clipboard lists on its first
// read, the code page 936 converter, the CJK face of the QR window's label,
// the raster paths that draw a code, and the QR window itself.  All of it
// is done once, from the event loop, shortly after the main window has
// painted, so neither the first paint nor a click waits for it.

#include <functional>

class QWidget;

namespace kestrune {

// Runs the warm-up, a step per pass of the event loop, starting a tenth of a
// second after `window` has painted for the first time; `prepareQrWindow` is
// the last step.  Nothing runs once `window` is gone.
void WarmUpAfterFirstPaint(QWidget& window, std::function<void()> prepareQrWindow);

}  // namespace kestrune
