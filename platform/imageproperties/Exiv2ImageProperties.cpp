// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exiv2ImageProperties.h"

#include <QFile>
#include <QFileInfo>
#include <exiv2/exiv2.hpp>
#include <string>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// exiv2 0.28 replaced the std::auto_ptr handles of 0.27 with std::unique_ptr
// ones and took sizes as size_t; both releases are built against.
#if EXIV2_TEST_VERSION(0, 28, 0)
using IoPointer = Exiv2::BasicIo::UniquePtr;
using ByteCount = std::size_t;
#else
using IoPointer = Exiv2::BasicIo::AutoPtr;
using ByteCount = long;
#endif

void MuteExiv2() {
  static const bool muted = [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::LogMsg::setHandler([](int, const char*) {});
    return true;
  }();
  (void)muted;
}

// Every EXIF tag of the image.  Tags 1 to 4 of any directory but GPSInfo
// (the interoperability index is tag 1 too) are left out, so that those ids
// always mean the GPS tags.
std::vector<PropertyItem> ItemsOfImage(Exiv2::Image& image) {
  try {
    image.readMetadata();
  } catch (const Exiv2::Error&) {
    // exiv2 0.27.3 (Debian 11) reads a JPEG file cut after its EXIF block
    // and then gives up on it, where later ones stop there: the EXIF it has
    // read is the photo's all the same.
    if (image.exifData().empty()) throw;
  }
  std::vector<PropertyItem> items;
  const Exiv2::ExifData& exif = image.exifData();
  for (const Exiv2::Exifdatum& datum : exif) {
    const std::uint16_t tag = datum.tag();
    if (tag >= 1 && tag <= 4 && datum.groupName() != "GPSInfo") continue;
    PropertyItem item;
    item.id = tag;
    item.type = static_cast<std::uint16_t>(datum.typeId());
    const auto size = datum.size();  // long in exiv2 0.27, size_t from 0.28 on
    if (size > 0) {
      item.value.resize(static_cast<std::size_t>(size));
      datum.copy(reinterpret_cast<Exiv2::byte*>(item.value.data()), Exiv2::littleEndian);
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

Exiv2ImageProperties::Exiv2ImageProperties() {
  MuteExiv2();
}

std::vector<PropertyItem> Exiv2ImageProperties::Items(const QString& path) {
  // A pipe or a device would block or never end; only files are photos.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
  try {
    // A FileIo of its own: a path is never taken for a web address.
    auto image = Exiv2::ImageFactory::open(
        IoPointer(new Exiv2::FileIo(QFile::encodeName(path).toStdString())));
    if (!image.get()) return {};
    return ItemsOfImage(*image);
  } catch (...) {
    return {};
  }
}

std::vector<PropertyItem> Exiv2ImageProperties::ItemsOfData(const QByteArray& data) {
  MuteExiv2();
  if (data.isEmpty()) return {};
  try {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(data.constData()),
                                           static_cast<ByteCount>(data.size()));
    if (!image.get()) return {};
    return ItemsOfImage(*image);
  } catch (...) {
    return {};
  }
}

}  // namespace kestrune
