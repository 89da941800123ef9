// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message board window: the board read from the database in Text2,
// the message being written in Text1.
//
// Data flow: Load, the refresh button and Timer1 read the board through
// ReadBoard into Text2 (a line saying why when it cannot be read, never a
// board that only looks empty); posting checks Text1, asks, and hands the
// entry built from the clock to PostEntry, which stores it only while the
// board is still the one it read; a failed post keeps Text1 and says why.
// The copy commands put Text2's selection on the clipboard, Command6 also
// hands it to the QR window through the host.  Closing the window docks
// the main window when it is shown.

#include <QString>

#include "BoardDatabase.h"
#include "BoardHost.h"
#include "BoardSettings.h"
#include "Clipboard.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Form5Design.h"

namespace kestrune {

class Form5 : public Form5Design {
 public:
  // Everything given must outlive the window.  Loading refreshes.
  Form5(Dialogs& dialogs, Clipboard& clipboard, Clock& clock, BoardDatabase& boardDatabase,
        BoardHost& host, BoardSettings& settings);

  // Reads the board into Text2 and makes sure Timer1 runs.  With
  // offerSettings, missing settings bring up the settings dialog first.
  void Refresh(bool offerSettings);
  // Posts the text of Text1, with its checks and its question.
  void Post();

 protected:
  void Form_Unload(bool& cancel) override;

 private:
  void CopySelection(bool hide);
  void Command5_Click();
  void Command6_Click();
  void Timer1_Timer();
  std::optional<BoardLocation> LocationOrAsk();

  Dialogs& dialogs_;
  Clipboard& clipboard_;
  Clock& clock_;
  BoardDatabase& boardDatabase_;
  BoardHost& host_;
  BoardSettings& settings_;
};

}  // namespace kestrune
