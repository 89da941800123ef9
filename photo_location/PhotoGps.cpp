// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoGps.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "TextCodec.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// The rational at `offset`; one that is not all there counts as 0.
double RationalAt(const QByteArray& value, qsizetype offset) {
  // The third rational starts at 16 and needs 24 bytes; without this test at() would run past the
  // end of a shorter value.
  if (value.size() < offset + 8) return 0;
  auto word = [&](qsizetype at) {
    std::uint32_t n = 0;
    // Starting at the highest byte makes the value little-endian on any machine: 15 00 00 00 gives
    // 21. The unsigned cast keeps bytes from 0x80 up from spreading their sign bit.
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<std::uint8_t>(value.at(at + i));
    return n;
  };
  return RationalToDouble(word(offset), word(offset + 4));
}

QString WholePart(double value) {
  // A numerator of 4294967295 over 1 does not fit 32 signed bits, hence qint64.
  return QString::number(static_cast<qint64>(std::floor(value)));
}

QString Position(const QByteArray& value) {
  QString text =
      WholePart(RationalAt(value, 0)) + u"°"_s + WholePart(RationalAt(value, 8)) + u"′"_s;
  const double seconds = RationalAt(value, 16);
  // The test looks at the value before rounding down, so 1/2 writes 0″ while 0/1 writes nothing.
  if (seconds > 0) text += WholePart(seconds) + u"″"_s;
  return text;
}

// The first character of an ASCII tag's text in code page 936.
QString FirstCharacter(const QByteArray& value) {
  const QByteArray text = value.left(value.indexOf('\0') < 0 ? value.size() : value.indexOf('\0'));
  // Two bytes hold any one character of this code page; two single-byte letters may both decode,
  // and front() keeps the first.
  const std::u16string first =
      FromAnsi936(std::string_view(text.constData(), std::min<std::size_t>(text.size(), 2)));
  return first.empty() ? QString() : QString(QChar(first.front()));
}

}  // namespace

double RationalToDouble(std::uint32_t numerator, std::uint32_t denominator) {
  if (denominator == 0) return 0;
  return static_cast<double>(numerator) / static_cast<double>(denominator);
}

QString ReadPhotoGps(const std::vector<PropertyItem>& items) {
  if (items.empty()) return {};
  QString latitude, latitudeRef, longitude, longitudeRef;
  for (const PropertyItem& item : items) {
    switch (item.id) {
      case 1:
        latitudeRef = FirstCharacter(item.value);
        break;
      case 2:
        latitude = Position(item.value);
        break;
      case 3:
        longitudeRef = FirstCharacter(item.value);
        break;
      case 4:
        longitude = Position(item.value);
        break;
      default:
        break;
    }
  }
  return latitude + latitudeRef + u", "_s + longitude + longitudeRef;
}

QString CoordinatesFromFileName(const QString& path) {
  static const QString marker = u"_GPS"_s;
  // The whole path is searched, so a marker in a folder name counts too.
  const qsizetype at = path.indexOf(marker, 0, Qt::CaseInsensitive);
  if (at < 0) return {};
  const qsizetype start = at + marker.size();
  const qsizetype dot = path.indexOf(u'.', start);
  QString text = path.mid(start, dot < 0 ? -1 : dot - start);
  text.remove(u'→');
  // Measured after the arrows are gone: six arrows and a "1" leave one character, so the result is
  // empty.
  return text.size() > 5 ? text : QString();
}

}  // namespace kestrune
