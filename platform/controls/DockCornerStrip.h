// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While a window is docked, its lowest strip is all that is left on screen
// at the top-left corner.  Window managers frame and constrain managed
// windows (mutter and KWin keep a title bar on screen, whatever the program
// asks), so the docked window is minimised and this strip stands for the
// part of it that stays on screen: a small frameless window of its own that
// the window manager leaves alone (no workspace, no show-desktop, no
// frame, no shadow), exactly over the corner of the window's monitor's work
// area.  The mouse moving onto it and resting there a moment counts as a
// move over the window's hover area; the screen's own corner pixel, where
// desktops have their corner actions, never counts.

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>

class QWidget;

namespace kestrune {

class DockCornerStrip {
 public:
  // `mouseMoved` is called once the mouse has moved onto the strip and
  // rested on it (anywhere but a screen's corner pixel) for a moment; a
  // strip that appears under a mouse standing still is not moved onto.
  explicit DockCornerStrip(std::function<void()> mouseMoved);
  ~DockCornerStrip();
  DockCornerStrip(const DockCornerStrip&) = delete;
  DockCornerStrip& operator=(const DockCornerStrip&) = delete;

  // Shows the strip over `area` (pixels, relative to the screen), above
  // every other window.  An empty area hides it.
  void ShowOver(const QRect& area);
  // Puts the strip away, off the screen.
  void Hide();
  bool Shown() const;
  QWidget* Widget() const;

 private:
  std::unique_ptr<QWidget> strip_;
  bool shown_ = false;
};

}  // namespace kestrune
