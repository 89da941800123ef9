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
  // Copies the coordinates of Text2 while nothing is paged, else the whole
  // paged text; with neither it leaves the clipboard alone and says so.
  void Command3_Click();
  // Whether Command3 has something to copy (its menu entry is enabled then).
  bool HasSomethingToCopy() const;

 private:
  void ShowPage(int page);
  bool CopiesCoordinates() const;

  Form41& form_;
  Dialogs& dialogs_;
  Clipboard& clipboard_;
};

}  // namespace kestrune
