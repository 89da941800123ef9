// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The QR window's option lists and what their selections pass to Encode,
// and the bytes a text is encoded as.  QtCore only: no widget header here.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrune {

// Items of cmb1(0) .. cmb1(3), in order, and the index each selects at load.
QStringList VersionItems();   // "Automatic", "1" .. "40"
QStringList LevelItems();     // "L - 7%", "M - 15%", "Q - 25%", "H - 30%"
QStringList MaskItems();      // "Automatic", "0" .. "7"
QStringList EncodingItems();  // "ANSI", "UTF-8"
inline constexpr int kDefaultVersionIndex = 0;
inline constexpr int kDefaultLevelIndex = 1;
inline constexpr int kDefaultMaskIndex = 0;
inline constexpr int kDefaultEncodingIndex = 0;
inline constexpr int kUtf8Index = 1;

// The Encode arguments of the four selected indexes: version = index (0
// chooses the smallest that fits), level = index + 1, mask = index - 1 (-1
// for "Automatic"), UTF-8 for encoding index 1 and ANSI for any other.
struct EncodeOptions {
  int version;
  int ecLevel;
  int mask;
  bool utf8;
};
EncodeOptions OptionsFromLists(int versionIndex, int levelIndex, int maskIndex, int encodingIndex);

// The bytes of `text`: UTF-8, or code page 936 with "?" for what it lacks.
std::vector<std::uint8_t> TextBytes(const QString& text, bool utf8);

// Shown in place of a code when `byteCount` bytes do not fit: the message
// and the most bytes one byte-mode segment holds in `dataCodewords` data
// codewords of `version` (1..40) at level `ecLevel` (1..4 = L..H).
QString TooLongHint(std::size_t byteCount, int version, int ecLevel, int dataCodewords);

}  // namespace kestrune
