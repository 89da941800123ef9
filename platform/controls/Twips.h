// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window units: 1440 twips per inch at the screen's logical DPI.

namespace kestrune {

inline constexpr double kTwipsPerInch = 1440.0;

// The primary screen's logical DPI; 96 when there is no screen.
double ScreenDpi();

// Twips to whole pixels at `dpi`, rounded to the nearest pixel.
int TwipsToPixels(double twips, double dpi);
// Pixels to twips at `dpi`, unrounded.
double PixelsToTwips(int pixels, double dpi);

inline int TwipsToPixels(double twips) {
  return TwipsToPixels(twips, ScreenDpi());
}
inline double PixelsToTwips(int pixels) {
  return PixelsToTwips(pixels, ScreenDpi());
}

// Twips of a read-back pixel value: the logical value when it maps to that
// very pixel (so set values read back unchanged), else the pixel's twips,
// rounded.
int TwipsOfPixels(int logicalTwips, int pixels);

}  // namespace kestrune
