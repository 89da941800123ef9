// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The label command of the QR window: Command10 prints the code of Image1
// with the lines wz2, userid and username under it, in one of the 24 cells
// of an A4 sheet that the user names (LabelLayout), on the default printer,
// after a preview unless the label settings turn it off.

#include "Dialogs.h"
#include "Printer.h"
#include "Settings.h"

namespace kestrune {

class Form41;

class LabelCommands {
 public:
  // Attaches Command10's Click; `form` and the services outlive this.
  LabelCommands(Form41& form, Dialogs& dialogs, Settings& settings, Printer& printer);

  // Asks, checks the cell and prints.  A refused print shows why and
  // changes nothing, a closed preview changes nothing; a printed one keeps
  // the printed first line in wz2 and says so in the caption.
  void Command10_Click();
  // Whether a default printer is set; says why not when there is none, so
  // that nothing is asked for a label that cannot print.
  bool PrinterReady();

 private:
  Form41& form_;
  Dialogs& dialogs_;
  Settings& settings_;
  Printer& printer_;
};

}  // namespace kestrune
