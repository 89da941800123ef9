// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts of the windows.  They ask for the families their design names
// ("宋体"); InstallFontFallbacks maps those onto installed CJK fonts of the
// same style, so the text keeps its look where the family itself is missing.

#include <QFont>
#include <QString>
#include <QStringList>

namespace kestrune {

// The installed faces that stand in for 宋体 (SimSun), in the order they
// are tried: first those with its metrics, then the proportional CJK faces.
// The one list of them: the windows' fallbacks and the printed labels.
QStringList SongFallbacks();

// Call once after the QApplication exists, before any window is made.
void InstallFontFallbacks();

// The family at `points` (fractions allowed, e.g. 21.75), bold or regular.
QFont MakeFont(const QString& family, double points, bool bold);

}  // namespace kestrune
