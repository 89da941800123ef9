// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While the main window is docked, its lowest strip is all that is left on
// screen at the top-left corner.  A window manager frames and constrains
// windows (it may keep one from going above the screen edge, and puts its
// frame in the corner), so the strip is shown again as a small frameless
// window of its own that the window manager leaves alone, exactly over the
// corner; the mouse reaching it counts as a move over the hover area.

#include <QRect>
#include <functional>
#include <memory>

class QWidget;

namespace kestrune {

class DockCornerStrip {
 public:
  // `mouseMoved` is called for every mouse movement onto or over the strip.
  explicit DockCornerStrip(std::function<void()> mouseMoved);
  ~DockCornerStrip();
  DockCornerStrip(const DockCornerStrip&) = delete;
  DockCornerStrip& operator=(const DockCornerStrip&) = delete;

  // Shows the strip over `area` (pixels, relative to the screen), above
  // every other window.  An empty area hides it.
  void ShowOver(const QRect& area);
  void Hide();
  bool Shown() const;
  QWidget* Widget() const;

 private:
  std::unique_ptr<QWidget> strip_;
};

}  // namespace kestrune
