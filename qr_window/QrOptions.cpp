// SPDX-License-Identifier: GPL-3.0-or-later
#include "QrOptions.h"

#include <algorithm>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Supplies the texts of the four option lists, maps their selected indexes to encoder arguments,
// and converts text to the bytes to encode. The mapping relies on item order, so reordering a list
// means changing OptionsFromLists too.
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

QString TooLongHint(std::size_t byteCount, int version, int ecLevel, int dataCodewords) {
  // Mode indicator and the byte count field (ISO/IEC 18004, Table 3).
  const int headerBits = 4 + (version < 10 ? 8 : 16);
  // For version 1 with 16 data codewords: (128 - 12) / 8 = 14 bytes, the division dropping the
  // spare bits.
  const int limit = std::max(0, (8 * dataCodewords - headerBits) / 8);
  const QChar level = u"LMQH"_s.at(std::clamp(ecLevel, 1, 4) - 1);
  return u"文字太长，无法生成二维码\n%1 字节，%2 级别最多 %3 字节"_s.arg(byteCount).arg(level).arg(
      limit);
}

}  // namespace kestrune
