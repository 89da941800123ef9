// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the encoder is asked for when a text becomes a code, as the QR
// window's option lists say it and as the labels take it: the Encode
// arguments of the lists' selections, and the bytes a text is encoded as.
// QtCore only: no widget header here.

#include <QString>
#include <cstdint>
#include <vector>

namespace kestrune {

// The index each of cmb1(0) .. cmb1(3) selects at load, and the encoding
// list's index of UTF-8.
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

}  // namespace kestrune
