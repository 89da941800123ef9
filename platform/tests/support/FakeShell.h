// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records the links opened and the programs started; opens and starts
// nothing.

#include <QString>
#include <QStringList>

#include "Shell.h"

namespace kestrune {

class FakeShell : public Shell {
 public:
  bool OpenLink(const QString& link) override {
    links.append(link);
    return true;
  }
  bool StartProgram(const QString& path) override {
    programs.append(path);
    return startSucceeds;
  }

  QStringList links;
  QStringList programs;
  bool startSucceeds = true;
};

}  // namespace kestrune
