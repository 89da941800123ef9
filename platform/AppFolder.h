// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's folder, file tests in it, and ending the program.

#include <QString>

namespace kestrune {

class AppFolder {
 public:
  virtual ~AppFolder() = default;
  // The folder holding the program's executable, without a trailing "/".
  virtual QString Path() = 0;
  // True when `path` names an existing file (not a folder).
  virtual bool FileExists(const QString& path) = 0;
  // Ends the program: the event loop stops and no window is asked to unload.
  virtual void End() = 0;
};

}  // namespace kestrune
