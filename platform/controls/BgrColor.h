// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours written as &H00BBGGRR: blue in the high byte, red in the low one.

#include <QColor>
#include <cstdint>

namespace kestrune {

inline QColor FromBgr(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace kestrune
