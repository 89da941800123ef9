// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform bundle of the running program: the one place that knows
// every real adapter.

#include "Platform.h"

namespace kestrune {

// The real services; needs a QApplication.
Platform MakeQtPlatform();

}  // namespace kestrune
