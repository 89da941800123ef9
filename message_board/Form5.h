// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message board window: the board read from the database in Text2,
// the message being written in Text1.
//
// Data flow: Load, the refresh button and Timer1 read the board through
// ReadBoard into Text2 (a line saying why when it cannot be read, never a
// board that only looks empty); posting checks Text1, asks, and hands the
// message with the clock's time to PostEntry, which stores it only while
// the board is still the one it read; a failed post keeps Text1 and says
// why.  Each database call runs off the window's thread while the window
// waits in a dialog-like loop (it repaints and can be closed meanwhile);
// the window's own commands wait for the call to end.  A call that waits
// longer than a second says so in the window's bottom row, with a button
// that cancels it; a cancelled post keeps Text1.
// The copy commands put Text2's selection on the clipboard, Command6 also
// hands it to the QR window through the host.  Closing the window docks
// the main window when it is shown.

#include <QString>
#include <functional>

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

  // What a refresh may ask for when the board's settings are incomplete:
  // nothing (the timer), the password alone when only it is missing (Load),
  // or also the settings dialog (the refresh button, a post).
  enum class Ask { Nothing, Password, Settings };

  // Reads the board into Text2 and makes sure Timer1 runs.
  void Refresh(Ask ask);
  // Posts the text of Text1, with its checks and its question.
  void Post();

 protected:
  void Form_Unload(bool& cancel) override;

 private:
  // Puts Text2's selection on the clipboard; false when nothing is selected.
  bool CopySelection();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Timer1_Timer();
  std::optional<BoardLocation> LocationOrAsk(Ask ask);
  // Runs `work` off the window's thread; false when the window was closed
  // meanwhile (it must then not be touched).  A call that takes longer
  // than a second shows Label1 and Command7 in place of the bottom row
  // until it returns; Command7 cancels it.
  bool RunDatabaseCall(const std::function<void()>& work);
  void ShowWaiting(qint64 seconds);
  void EndWaiting();
  void Command7_Click();

  Dialogs& dialogs_;
  Clipboard& clipboard_;
  Clock& clock_;
  BoardDatabase& boardDatabase_;
  BoardHost& host_;
  BoardSettings& settings_;
  bool busy_ = false;
  bool cancelling_ = false;
};

}  // namespace kestrune
