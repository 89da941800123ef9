// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shell over the desktop: xdg-open (or QDesktopServices) for links, QProcess
// for programs, each started with the environment the program found.

#include "Shell.h"

namespace kestrune {

class QtShell : public Shell {
 public:
  bool OpenLink(const QString& link) override;
  bool StartProgram(const QString& path) override;
};

}  // namespace kestrune
