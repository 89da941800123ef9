// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paging commands of the QR window: Command7 takes the clipboard and,
// for a long text, cuts it into pages (ClipboardPages); Command8 and
// Command9 step through them; Command3 copies the coordinates or the whole
// paged text.  Showing a page writes it into Text3, which generates its code.

#include "Clipboard.h"
#include "Dialogs.h"

namespace kestrune {

class Form41;

class PageCommands {
 public:
  // Attaches the four Clicks to `form`'s buttons; `form` and the services
  // outlive this.
  PageCommands(Form41& form, Dialogs& dialogs, Clipboard& clipboard);

  void Command7_Click();
  void Command8_Click();
  void Command9_Click();
  void Command3_Click();

 private:
  void ShowPage(int page);

  Form41& form_;
  Dialogs& dialogs_;
  Clipboard& clipboard_;
};

}  // namespace kestrune
