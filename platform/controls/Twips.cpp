// SPDX-License-Identifier: GPL-3.0-or-later
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace kestrune {

// Converts between twips and pixels; the forms without a DPI argument use ScreenDpi, asked afresh
// on each call.
double ScreenDpi() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* screen = app->primaryScreen()) return screen->logicalDotsPerInchY();
  }
  return 96.0;
}

int TwipsToPixels(double twips, double dpi) {
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

double PixelsToTwips(int pixels, double dpi) {
  return pixels * kTwipsPerInch / dpi;
}

int TwipsOfPixels(int logicalTwips, int pixels) {
  // At 96 DPI a set value of 100 twips gives 7 pixels and reads back as 100, where plain
  // conversion would give 105.
  if (TwipsToPixels(logicalTwips) == pixels) return logicalTwips;
  return static_cast<int>(std::lround(PixelsToTwips(pixels)));
}

}  // namespace kestrune
