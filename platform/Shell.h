// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Links and programs handed to the desktop.  Nothing goes through a command
// shell: a link is opened by the desktop's URL handler, a program is started
// by its path with no arguments.

#include <QString>

namespace kestrune {

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens `link`, an absolute http or https URL, in the default browser.
  // Returns false for anything else (no scheme, another scheme, not a valid
  // URL) or when the desktop cannot open it; never blocks on the browser.
  virtual bool OpenLink(const QString& link) = 0;
  // Starts the program at `path` detached, with no arguments.  Returns false
  // when it cannot be started (missing, not executable).
  virtual bool StartProgram(const QString& path) = 0;
};

}  // namespace kestrune
