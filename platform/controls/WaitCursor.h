// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait cursor for the lifetime of the object, so every way out of a
// long call puts the cursor back.

namespace kestrune {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kestrune
