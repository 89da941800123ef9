// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoFixtures.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <exiv2/exiv2.hpp>

namespace kestrune::testing {

using namespace Qt::StringLiterals;

namespace {

// Adds one tag holding all the values in order, unreduced. exiv2 stores its own copy, so the local
// value may go out of scope.
void PutRationals(Exiv2::ExifData& exif, const char* key, const std::vector<Rational>& values) {
  if (values.empty()) return;
  Exiv2::URationalValue value;
  for (const Rational& r : values) value.value_.push_back({r.numerator, r.denominator});
  exif.add(Exiv2::ExifKey(key), &value);
}

}  // namespace

bool WritePhoto(const QString& path, const PhotoTags& tags, PhotoFormat format, bool bigEndian) {
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(QColor(40, 120, 200));
  if (!picture.save(path, format == PhotoFormat::Jpeg ? "JPEG" : "PNG")) return false;
  try {
    // std::auto_ptr in exiv2 0.27, std::unique_ptr from 0.28 on.
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString(), false);
    image->readMetadata();
    Exiv2::ExifData exif;
    if (tags.make) exif["Exif.Image.Make"] = "Kestrune test";
    if (!tags.latitudeRef.empty()) exif["Exif.GPSInfo.GPSLatitudeRef"] = tags.latitudeRef;
    PutRationals(exif, "Exif.GPSInfo.GPSLatitude", tags.latitude);
    if (!tags.longitudeRef.empty()) exif["Exif.GPSInfo.GPSLongitudeRef"] = tags.longitudeRef;
    PutRationals(exif, "Exif.GPSInfo.GPSLongitude", tags.longitude);
    if (tags.interopIndex) exif["Exif.Iop.InteroperabilityIndex"] = "R98";
    image->setExifData(exif);
    image->setByteOrder(bigEndian ? Exiv2::bigEndian : Exiv2::littleEndian);
    image->writeMetadata();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Builds the value from its most significant byte down. Little-endian bytes 25 88 are read from
// the end: 0x88, then 0x25, giving 0x8825. The range must lie inside `file`, and `bytes` be at
// most 4.
std::uint32_t GetNumber(const QByteArray& file, std::int64_t at, int bytes, bool bigEndian) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    const auto byte = static_cast<std::uint8_t>(file.at(at + (bigEndian ? i : bytes - 1 - i)));
    value = (value << 8) | byte;
  }
  return value;
}

// The reverse of GetNumber, working from the least significant byte up: 0x8825 in big-endian puts
// 0x25 at `at` + 1, then 0x88 at `at`. It overwrites in place, so the range must already exist;
// more than 4 bytes would shift past the width of `value`.
void PutNumber(QByteArray& file, std::int64_t at, int bytes, std::uint32_t value, bool bigEndian) {
  for (int i = 0; i < bytes; ++i) {
    const auto byte = static_cast<char>((value >> (8 * i)) & 0xFF);
    file[static_cast<qsizetype>(at + (bigEndian ? bytes - 1 - i : i))] = byte;
  }
}

std::optional<ExifLayout> FindExif(const QByteArray& file) {
  const qsizetype header = file.indexOf(QByteArray("Exif\0\0", 6));
  if (header < 0) return std::nullopt;
  ExifLayout layout;
  // Directory offsets count from here, after the six marker bytes, not from the start of the file.
  // The TIFF header takes 8 bytes: order mark, magic number and the offset of the first directory.
  layout.tiffStart = header + 6;
  if (layout.tiffStart + 8 > file.size()) return std::nullopt;
  layout.bigEndian = file.at(layout.tiffStart) == 'M';
  layout.ifd0 = GetNumber(file, layout.tiffStart + 4, 4, layout.bigEndian);
  const std::int64_t ifd0 = layout.tiffStart + layout.ifd0;
  const std::uint32_t count = GetNumber(file, ifd0, 2, layout.bigEndian);
  for (std::uint32_t i = 0; i < count; ++i) {
    // A directory is a 2-byte count followed by 12-byte entries, each with its value at byte 8.
    // Entry 3 thus starts at ifd0 + 38 and its value at ifd0 + 46.
    const std::int64_t entry = ifd0 + 2 + 12 * i;
    if (GetNumber(file, entry, 2, layout.bigEndian) == 0x8825) {
      layout.gpsPointerValue = entry + 8;
      layout.gpsIfd = GetNumber(file, entry + 8, 4, layout.bigEndian);
      return layout;
    }
  }
  // EXIF data without a GPS pointer gives the same answer as no EXIF data.
  return std::nullopt;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Replaces existing content. An empty array succeeds too, as 0 bytes written equals its size.
bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace kestrune::testing
