// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key codes and shift states as the windows' KeyDown handlers see them:
// the virtual-key numbers (Esc 27, Enter 13, "A" 65, "0" 48, F1 112 ...)
// and the shift mask 1 Shift, 2 Ctrl, 4 Alt.

#include <Qt>

namespace kestrune {

inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyEscape = 27;

// The key code of a Qt key; 0 for keys without one.
int KeyCodeOf(int qtKey);
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace kestrune
