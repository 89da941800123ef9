#include "PhotoGps.h"

#include <iconv.h>

#include <QByteArray>
#include <cmath>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// The rational at `offset`; one that is not all there counts as 0.
double RationalAt(const QByteArray& value, qsizetype offset) {
  if (value.size() < offset + 8) return 0;
  auto word = [&](qsizetype at) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<std::uint8_t>(value.at(at + i));
    return n;
  };
  return RationalToDouble(word(offset), word(offset + 4));
}

QString WholePart(double value) {
  return QString::number(static_cast<qint64>(std::floor(value)));
}

QString Position(const QByteArray& value) {
  QString text =
      WholePart(RationalAt(value, 0)) + u"°"_s + WholePart(RationalAt(value, 8)) + u"′"_s;
  const double seconds = RationalAt(value, 16);
  if (seconds > 0) text += WholePart(seconds) + u"″"_s;
  return text;
}

// The first character of an ASCII tag's text in code page 936.
QString FirstCharacter(const QByteArray& value) {
  const QByteArray text = value.left(value.indexOf('\0') < 0 ? value.size() : value.indexOf('\0'));
  if (text.isEmpty()) return {};
  const auto lead = static_cast<std::uint8_t>(text.at(0));
  if (lead < 0x80) return QString(QChar(lead));
  iconv_t cd = iconv_open("UTF-16LE", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) return QString(QChar::ReplacementCharacter);
  QByteArray in = text.left(2);
  char16_t out[2] = {};
  char* inPtr = in.data();
  std::size_t inLeft = static_cast<std::size_t>(in.size());
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof(char16_t);  // room for one character only
  iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (outLeft != 0) return QString(QChar::ReplacementCharacter);
  return QString(QChar(out[0]));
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
  const qsizetype at = path.indexOf(marker, 0, Qt::CaseInsensitive);
  if (at < 0) return {};
  const qsizetype start = at + marker.size();
  const qsizetype dot = path.indexOf(u'.', start);
  QString text = path.mid(start, dot < 0 ? -1 : dot - start);
  text.remove(u'→');
  return text.size() > 5 ? text : QString();
}

}  // namespace kestrune
