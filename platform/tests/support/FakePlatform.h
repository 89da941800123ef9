#pragma once
// A platform bundle of fakes, with typed access to each for the test.

#include <memory>

#include "FakeAppFolder.h"
#include "FakeBeeper.h"
#include "FakeClipboard.h"
#include "FakeDialogs.h"
#include "FakeSettings.h"
#include "Platform.h"

namespace kestrune {

struct FakePlatform {
  FakePlatform()
      : dialogs(std::make_shared<FakeDialogs>()),
        clipboard(std::make_shared<FakeClipboard>()),
        beeper(std::make_shared<FakeBeeper>()),
        appFolder(std::make_shared<FakeAppFolder>()),
        settings(std::make_shared<FakeSettings>()) {
    platform.dialogs = dialogs;
    platform.clipboard = clipboard;
    platform.beeper = beeper;
    platform.appFolder = appFolder;
    platform.settings = settings;
  }

  std::shared_ptr<FakeDialogs> dialogs;
  std::shared_ptr<FakeClipboard> clipboard;
  std::shared_ptr<FakeBeeper> beeper;
  std::shared_ptr<FakeAppFolder> appFolder;
  std::shared_ptr<FakeSettings> settings;
  Platform platform;
};

}  // namespace kestrune
