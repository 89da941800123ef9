// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPlatform.h"

#include "Exiv2ImageProperties.h"
#include "KeychainPasswordStore.h"
#include "OdbcBoardDatabase.h"
#include "QtAppFolder.h"
#include "QtBeeper.h"
#include "QtClipboard.h"
#include "QtClock.h"
#include "QtDialogs.h"
#include "QtPrinter.h"
#include "QtSettings.h"
#include "QtShell.h"
#include "WaitWhileRunning.h"

namespace kestrune {

Platform MakeQtPlatform() {
  Platform platform;
  platform.dialogs = std::make_shared<QtDialogs>();
  platform.clipboard = std::make_shared<QtClipboard>();
  platform.beeper = std::make_shared<QtBeeper>();
  platform.appFolder = std::make_shared<QtAppFolder>();
  // A save that waits for another program's lock lets the windows repaint
  // meanwhile, under the wait cursor.
  auto settings = std::make_shared<QtSettings>();
  settings->SetWaiter([](const std::function<void()>& work) { WaitWhileRunning(work); });
  platform.settings = settings;
  platform.boardDatabase = std::make_shared<OdbcBoardDatabase>();
  platform.clock = std::make_shared<QtClock>();
  platform.passwords = std::make_shared<KeychainPasswordStore>();
  platform.shell = std::make_shared<QtShell>();
  platform.imageProperties = std::make_shared<Exiv2ImageProperties>();
  platform.printer = std::make_shared<QtPrinter>();
  return platform;
}

}  // namespace kestrune
