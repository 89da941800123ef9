// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The property items of an image file: its EXIF tags, each as an id, an EXIF
// type code and the value's bytes.  QtCore only, so logic can read items.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace kestrune {

// One EXIF tag.  The GPS tags keep their tag numbers as ids (1
// GPSLatitudeRef, 2 GPSLatitude, 3 GPSLongitudeRef, 4 GPSLongitude).
// `type` is the EXIF type code (2 ASCII, 5 RATIONAL, ...).  Multi-byte
// numbers in `value` are little-endian whatever the file's byte order.
struct PropertyItem {
  std::uint32_t id = 0;
  std::uint16_t type = 0;
  QByteArray value;
};

class ImageProperties {
 public:
  virtual ~ImageProperties() = default;
  // The items of the image at `path`, in the order the file lists them.
  // Empty when the file is missing, is not an image, or has no EXIF data.
  // Ids 1 to 4 come from the GPS directory only.
  virtual std::vector<PropertyItem> Items(const QString& path) = 0;
};

}  // namespace kestrune
