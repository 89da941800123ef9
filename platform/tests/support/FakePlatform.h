// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A platform bundle of fakes, with typed access to each for the test.

#include <memory>

#include "FakeAppFolder.h"
#include "FakeBeeper.h"
#include "FakeBoardDatabase.h"
#include "FakeClipboard.h"
#include "FakeClock.h"
#include "FakeDialogs.h"
#include "FakeImageProperties.h"
#include "FakePasswordStore.h"
#include "FakePrinter.h"
#include "FakeSettings.h"
#include "FakeShell.h"
#include "Platform.h"

namespace kestrune {

// Makes one fake of each kind and puts it into the bundle, so the code under test works through
// the interfaces while the test scripts and inspects the same objects through their own types. A
// new bundle starts with fresh fakes, so nothing carries over from one to the next.
struct FakePlatform {
  FakePlatform()
      : dialogs(std::make_shared<FakeDialogs>()),
        clipboard(std::make_shared<FakeClipboard>()),
        beeper(std::make_shared<FakeBeeper>()),
        appFolder(std::make_shared<FakeAppFolder>()),
        settings(std::make_shared<FakeSettings>()),
        boardDatabase(std::make_shared<FakeBoardDatabase>()),
        clock(std::make_shared<FakeClock>()),
        passwords(std::make_shared<FakePasswordStore>()),
        shell(std::make_shared<FakeShell>()),
        imageProperties(std::make_shared<FakeImageProperties>()),
        printer(std::make_shared<FakePrinter>()) {
    // These assignments share the fakes rather than copy them, so what a test sets on `dialogs` is
    // what users of `platform` meet.
    platform.dialogs = dialogs;
    platform.clipboard = clipboard;
    platform.beeper = beeper;
    platform.appFolder = appFolder;
    platform.settings = settings;
    platform.boardDatabase = boardDatabase;
    platform.clock = clock;
    platform.passwords = passwords;
    platform.shell = shell;
    platform.imageProperties = imageProperties;
    platform.printer = printer;
  }

  // Pointing one of these at another fake later does not change `platform`; both have to be
  // assigned.
  std::shared_ptr<FakeDialogs> dialogs;
  std::shared_ptr<FakeClipboard> clipboard;
  std::shared_ptr<FakeBeeper> beeper;
  std::shared_ptr<FakeAppFolder> appFolder;
  std::shared_ptr<FakeSettings> settings;
  std::shared_ptr<FakeBoardDatabase> boardDatabase;
  std::shared_ptr<FakeClock> clock;
  std::shared_ptr<FakePasswordStore> passwords;
  std::shared_ptr<FakeShell> shell;
  std::shared_ptr<FakeImageProperties> imageProperties;
  std::shared_ptr<FakePrinter> printer;
  // Filled in the constructor's body, once the fakes exist.
  Platform platform;
};

}  // namespace kestrune
