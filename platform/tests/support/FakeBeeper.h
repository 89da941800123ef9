// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts beeps.

#include "Beeper.h"

namespace kestrune {

class FakeBeeper : public Beeper {
 public:
  void Beep() override { ++count_; }
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace kestrune
