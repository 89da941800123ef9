// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The path-copy tool's one job: let the user pick an image file and put its
// full path on the clipboard, then keep offering it.  An X11 clipboard text
// lives only as long as the program that set it, unless a clipboard manager
// takes it over; so the tool stays, without a window, until another program
// takes the clipboard or kKeepMinutes have passed, and the path can still
// be pasted into the prompt that asks for it.

#include <QString>
#include <QTimer>

namespace kestrune {

class PathCopier {
 public:
  static constexpr int kKeepMinutes = 5;

  // The file dialog's filter: the common photo and picture formats.
  static QString ImageFilter();
  // The folder the dialog starts in: the user's Pictures folder, or home
  // when there is none.
  static QString StartFolder();

  // Asks for the file (modal).  Returns false on Cancel; otherwise the path
  // is on the clipboard and the event loop's quit is armed: it comes when
  // another owner takes the clipboard or after the keep time.
  bool PickAndCopy();

 private:
  QTimer keepTimer_;
};

}  // namespace kestrune
