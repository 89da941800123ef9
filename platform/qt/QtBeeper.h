// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system beep through QApplication::beep.

#include "Beeper.h"

namespace kestrune {

class QtBeeper : public Beeper {
 public:
  void Beep() override;
};

}  // namespace kestrune
