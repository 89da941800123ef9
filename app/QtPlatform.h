#pragma once
// The platform bundle of the running program.

#include "Platform.h"

namespace kestrune {

// The real Qt services; needs a QApplication.
Platform MakeQtPlatform();

}  // namespace kestrune
