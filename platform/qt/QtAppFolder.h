// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's folder from QCoreApplication; End stops the event loop.

#include "AppFolder.h"

namespace kestrune {

class QtAppFolder : public AppFolder {
 public:
  QString Path() override;
  bool FileExists(const QString& path) override;
  void End() override;
};

}  // namespace kestrune
