// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a photo file: exiv2 must not throw past the adapter, and the
// reader must take whatever items come back.  The same bytes as text go
// through the file-name fallback, the conversion and the link builders.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "Coordinates.h"
#include "Exiv2ImageProperties.h"
#include "MapLinks.h"
#include "PhotoGps.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace
}  // namespace kestrune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::vector<PropertyItem> items = Exiv2ImageProperties::ItemsOfData(bytes);
  const QString text = ReadPhotoGps(items);
  Check(items.empty() ? text.isEmpty() : text.contains(u", "_s));

  const QString asText = QString::fromUtf8(bytes);
  const QString fromName = CoordinatesFromFileName(asText);
  Check(fromName.isEmpty() || fromName.size() > 5);
  if (IsDecimalCoordinates(asText)) {
    if (const auto dms = DecimalToDms(asText)) Check(dms->endsWith(u"″E"_s));
  }
  if (const auto link = MarkerLink(u"https://share.example"_s, asText)) {
    for (QChar c : *link) Check(c.unicode() > 0x20 && c.unicode() < 0x7F);
  }
  for (QChar c : PlaceLink(u"https://maps.example"_s, asText)) {
    Check(c.unicode() > 0x20 && c.unicode() < 0x7F);
  }
  return 0;
}
