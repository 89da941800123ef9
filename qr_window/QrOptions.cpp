#include "QrOptions.h"

#include <string_view>

#include "TextCodec.h"

namespace kestrune {

namespace {

QStringList Numbered(const char* first, int from, int to) {
  QStringList items{QString::fromLatin1(first)};
  for (int i = from; i <= to; ++i) items << QString::number(i);
  return items;
}

}  // namespace

QStringList VersionItems() {
  return Numbered("Automatic", 1, 40);
}

QStringList LevelItems() {
  return {"L - 7%", "M - 15%", "Q - 25%", "H - 30%"};
}

QStringList MaskItems() {
  return Numbered("Automatic", 0, 7);
}

QStringList EncodingItems() {
  return {"ANSI", "UTF-8"};
}

EncodeOptions OptionsFromLists(int versionIndex, int levelIndex, int maskIndex, int encodingIndex) {
  return {versionIndex, levelIndex + 1, maskIndex - 1, encodingIndex == kUtf8Index};
}

std::string TextBytes(const QString& text, bool utf8) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
  return utf8 ? ToUtf8(units) : ToAnsi936(units);
}

}  // namespace kestrune
