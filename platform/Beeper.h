// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system beep.

namespace kestrune {

class Beeper {
 public:
  virtual ~Beeper() = default;
  // Plays the desktop's default sound; returns at once.
  virtual void Beep() = 0;
};

}  // namespace kestrune
