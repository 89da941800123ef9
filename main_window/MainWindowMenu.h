// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's right-click menu: the one place where its hidden
// message board command is reached, the board's settings, and the label
// sheet of the list with its calibration page.

#include <vector>

#include "PopupMenu.h"

namespace kestrune {

class Form1;

class MainWindowMenu {
 public:
  // Builds the sections and hooks the menu to the right button over the
  // window's background and its hover strip; `form` outlives this.
  explicit MainWindowMenu(Form1& form);

  // The sections as the menu shows them.
  const std::vector<MenuSection>& Sections() const { return menu_.Sections(); }

  // The menu at the mouse; runs the chosen entry once the menu has closed.
  void Popup();

  // "打印工单号标签...": the list's entries as QR labels; stops the
  // auto-dock as the list's own buttons do.
  void PrintListLabels();

 private:
  MenuSection BoardSection();
  MenuSection LabelSection();

  Form1& form_;
  PopupMenu menu_;
};

}  // namespace kestrune
