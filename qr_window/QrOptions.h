// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The QR window's option lists (what their selections pass to Encode is
// EncodeOptions') and the text it shows for a text too long for a code.
// QtCore only: no widget header here.

#include <QString>
#include <QStringList>
#include <cstddef>

#include "EncodeOptions.h"

namespace kestrune {

// Items of cmb1(0) .. cmb1(3), in order; EncodeOptions.h has the index each
// selects at load.
QStringList VersionItems();   // "Automatic", "1" .. "40"
QStringList LevelItems();     // "L - 7%", "M - 15%", "Q - 25%", "H - 30%"
QStringList MaskItems();      // "Automatic", "0" .. "7"
QStringList EncodingItems();  // "ANSI", "UTF-8"

// Shown in place of a code when `byteCount` bytes do not fit: the message
// and the most bytes one byte-mode segment holds in `dataCodewords` data
// codewords of `version` (1..40) at level `ecLevel` (1..4 = L..H).
QString TooLongHint(std::size_t byteCount, int version, int ecLevel, int dataCodewords);

}  // namespace kestrune
