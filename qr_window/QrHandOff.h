// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window needs of the main window to show a text as a QR code: the
// hand-off without the main window's own docking.

#include <QString>

namespace kestrune {

class QrHandOff {
 public:
  virtual ~QrHandOff() = default;
  // Writes `text` into the QR window's Text3 (loading the window first, so
  // it generates the code), shows the window and starts the one-minute timer
  // that closes it.  An empty text is written like any other.
  virtual void ShowInQrWindow(const QString& text) = 0;
};

}  // namespace kestrune
