// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the board window needs of the main window: the hand-off to the QR
// window, and the main window's Top and docking for its own close.  The
// hand-off has the signature of QrHandOff's, so one override serves both.

#include <QString>

namespace kestrune {

class BoardHost {
 public:
  virtual ~BoardHost() = default;
  // Writes `text` into the QR window's Text3 (loading the window first, so
  // it generates the code), shows the window and starts the main window's
  // one-minute timer that closes it.
  virtual void ShowInQrWindow(const QString& text) = 0;
  // The main window's Top in twips (negative while docked).
  virtual int MainWindowTop() const = 0;
  // Width 100, Height 1000, Left 0, Top -850, in this order.
  virtual void DockMainWindow() = 0;
};

}  // namespace kestrune
