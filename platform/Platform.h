// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services the windows may use beyond their own controls, as one bundle.
// The program wires the real Qt implementations (MakeQtPlatform); tests wire
// scripted fakes.  The main window keeps the bundle and hands every window it
// loads, and every command group, only the services that one uses, by
// reference: each constructor says which.

#include <memory>

#include "AppFolder.h"
#include "Beeper.h"
#include "BoardDatabase.h"
#include "Clipboard.h"
#include "Clock.h"
#include "Dialogs.h"
#include "ImageProperties.h"
#include "PasswordStore.h"
#include "Printer.h"
#include "Settings.h"
#include "Shell.h"

namespace kestrune {

struct Platform {
  std::shared_ptr<Dialogs> dialogs;
  std::shared_ptr<Clipboard> clipboard;
  std::shared_ptr<Beeper> beeper;
  std::shared_ptr<AppFolder> appFolder;
  std::shared_ptr<Settings> settings;
  std::shared_ptr<BoardDatabase> boardDatabase;
  std::shared_ptr<Clock> clock;
  std::shared_ptr<PasswordStore> passwords;
  std::shared_ptr<Shell> shell;
  std::shared_ptr<ImageProperties> imageProperties;
  std::shared_ptr<Printer> printer;
};

// True when every service is set.  The structured binding names each member
// of the bundle, so a service added without being listed here does not
// compile.
inline bool AllServicesSet(const Platform& platform) {
  const auto& [dialogs, clipboard, beeper, appFolder, settings, boardDatabase, clock, passwords,
               shell, imageProperties, printer] = platform;
  return dialogs && clipboard && beeper && appFolder && settings && boardDatabase && clock &&
         passwords && shell && imageProperties && printer;
}

}  // namespace kestrune
