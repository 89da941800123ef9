// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncodeOptions.h"

#include <string_view>

#include "TextCodec.h"

namespace kestrune {

EncodeOptions OptionsFromLists(int versionIndex, int levelIndex, int maskIndex, int encodingIndex) {
  return {versionIndex, levelIndex + 1, maskIndex - 1, encodingIndex == kUtf8Index};
}

std::vector<std::uint8_t> TextBytes(const QString& text, bool utf8) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
  const std::string bytes = utf8 ? ToUtf8(units) : ToAnsi936(units);
  return {bytes.begin(), bytes.end()};
}

}  // namespace kestrune
