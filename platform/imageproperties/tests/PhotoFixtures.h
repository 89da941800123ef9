// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photos made by the tests themselves: a small picture drawn by Qt, EXIF
// tags written into it through exiv2's own API, and helpers to find and
// patch the bytes of the written EXIF block.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrune::testing {

struct Rational {
  std::uint32_t numerator;
  std::uint32_t denominator;
};

// What to write; an empty reference or an empty list leaves the tag out.
struct PhotoTags {
  std::string latitudeRef;
  std::vector<Rational> latitude;
  std::string longitudeRef;
  std::vector<Rational> longitude;
  bool interopIndex = false;  // Exif.Iop.InteroperabilityIndex "R98": tag 1 elsewhere
  bool make = true;           // Exif.Image.Make, a tag outside the GPS directory
};

enum class PhotoFormat { Jpeg, Png };

// Writes a 16 x 16 picture to `path` and then the tags into it, with the
// TIFF byte order asked for.  False when either step fails.
bool WritePhoto(const QString& path, const PhotoTags& tags, PhotoFormat format, bool bigEndian);

// Where the EXIF block of a written JPEG keeps its directories.  Offsets are
// of the file; *Ifd are the offsets the TIFF header and pointers hold.
struct ExifLayout {
  std::int64_t tiffStart = 0;
  bool bigEndian = false;
  std::uint32_t ifd0 = 0;
  std::int64_t gpsPointerValue = 0;  // file offset of the GPSInfo pointer's value
  std::uint32_t gpsIfd = 0;
};
std::optional<ExifLayout> FindExif(const QByteArray& file);

// Reads or writes a number at a file offset in the block's byte order.
std::uint32_t GetNumber(const QByteArray& file, std::int64_t at, int bytes, bool bigEndian);
void PutNumber(QByteArray& file, std::int64_t at, int bytes, std::uint32_t value, bool bigEndian);

QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);

}  // namespace kestrune::testing
