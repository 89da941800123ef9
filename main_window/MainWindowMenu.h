// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's right-click menu: the one place where its hidden
// message board command is reached, the board's settings, and the label
// sheet of the list with its calibration page.

#include <functional>

class QWidget;

namespace kestrune {

class Form1;

class MainWindowMenu {
 public:
  // Hooks the menu to the right button over the window's background and
  // its hover strip.
  explicit MainWindowMenu(Form1& form);

  // The menu at the mouse; runs the chosen entry once the menu has closed.
  void Popup();

  // "打印工单号标签...": the list's entries as QR labels; stops the
  // auto-dock as the list's own buttons do.
  void PrintListLabels();

 private:
  Form1& form_;
};

}  // namespace kestrune
