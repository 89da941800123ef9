// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the board window sees it: its Top, its docking and the
// hand-off to the QR window, recorded.

#include <QStringList>

#include "BoardHost.h"

namespace kestrune {

class FakeBoardHost : public BoardHost {
 public:
  void ShowInQrWindow(const QString& text) override { shownInQr << text; }
  int MainWindowTop() const override { return top; }
  void DockMainWindow() override {
    ++docks;
    top = -850;
  }

  int top = 1000;
  int docks = 0;
  QStringList shownInQr;
};

}  // namespace kestrune
