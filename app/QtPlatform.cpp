#include "QtPlatform.h"

#include "QtAppFolder.h"
#include "QtBeeper.h"
#include "QtClipboard.h"
#include "QtDialogs.h"

namespace kestrune {

Platform MakeQtPlatform() {
  Platform platform;
  platform.dialogs = std::make_shared<QtDialogs>();
  platform.clipboard = std::make_shared<QtClipboard>();
  platform.beeper = std::make_shared<QtBeeper>();
  platform.appFolder = std::make_shared<QtAppFolder>();
  return platform;
}

}  // namespace kestrune
