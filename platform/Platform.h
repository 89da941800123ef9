#pragma once
// The services a window may use beyond its own controls, handed to each form
// as one bundle.  The program wires the real Qt implementations
// (MakeQtPlatform); tests wire scripted fakes.  A form keeps a copy, so every
// window it loads shares the same services.

#include <memory>

#include "AppFolder.h"
#include "Beeper.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "Settings.h"

namespace kestrune {

struct Platform {
  std::shared_ptr<Dialogs> dialogs;
  std::shared_ptr<Clipboard> clipboard;
  std::shared_ptr<Beeper> beeper;
  std::shared_ptr<AppFolder> appFolder;
  std::shared_ptr<Settings> settings;
};

}  // namespace kestrune
