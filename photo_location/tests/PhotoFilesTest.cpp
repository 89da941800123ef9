// SPDX-License-Identifier: GPL-3.0-or-later
// Real photo files through exiv2 and the reader: both byte orders, tags
// missing or short, and files damaged byte by byte.  Each must come back,
// without a crash, a hang or a sanitizer report.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "Exiv2ImageProperties.h"
#include "PhotoFixtures.h"
#include "PhotoGps.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::PhotoFormat;
using testing::PhotoTags;

// Writes photos with known tags into a temporary folder, reads them back through exiv2 and
// ReadPhotoGps, and compares the text. These tags are the baseline, 21°0′35″N, 110°0′12″E, the
// seconds being 3567/100 and 1200/100 rounded down. The first test varies the tags before writing;
// the second writes the baseline once and patches its bytes at offsets found in the file itself.
// That way both sound and broken files take the same route through Read.
PhotoTags FullTags() {
  PhotoTags tags;
  tags.latitudeRef = "N";
  tags.latitude = {{21, 1}, {0, 1}, {3567, 100}};
  tags.longitudeRef = "E";
  tags.longitude = {{110, 1}, {0, 1}, {1200, 100}};
  tags.interopIndex = true;
  return tags;
}

// Each test gets a new fixture, and with it an empty folder that is deleted when the test ends.
// Read takes a path, so the file has to be written before it is called.
class PhotoFilesTest : public ::testing::Test {
 protected:
  QString Read(const QString& path) { return ReadPhotoGps(properties_.Items(path)); }
  QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

  QTemporaryDir folder_;
  Exiv2ImageProperties properties_;
};

TEST_F(PhotoFilesTest, WrittenPhotosReadBack) {
  PhotoTags secondsZero = FullTags();
  secondsZero.latitude[2] = {0, 1};
  secondsZero.longitude[2] = {0, 1};
  PhotoTags zeroRational = FullTags();
  zeroRational.latitude[0] = {0, 0};
  PhotoTags minuteFraction = FullTags();
  // 35.5 minutes read as 35; the lost half is not added to the seconds, which stay 35.
  minuteFraction.latitude[1] = {3550, 100};
  PhotoTags latitudeOnly = FullTags();
  latitudeOnly.longitude.clear();
  latitudeOnly.longitudeRef.clear();
  PhotoTags shortValue = FullTags();
  // Two rationals are 16 bytes and one is 8. The missing minutes read as 0 and are still written,
  // whereas missing seconds disappear.
  shortValue.latitude.resize(2);
  shortValue.longitude.resize(1);
  // The expected ", " also shows that such a file still yields some item, because an empty list
  // would read as "".
  PhotoTags noGps;
  const struct {
    const char* name;
    PhotoTags tags;
    QString text;
  } cases[] = {
      {"full", FullTags(), u"21°0′35″N, 110°0′12″E"_s},
      {"seconds 0/1", secondsZero, u"21°0′N, 110°0′E"_s},
      {"0/0 degrees", zeroRational, u"0°0′35″N, 110°0′12″E"_s},
      {"minutes 3550/100", minuteFraction, u"21°35′35″N, 110°0′12″E"_s},
      {"latitude only", latitudeOnly, u"21°0′35″N, "_s},
      {"values shorter than 24 bytes", shortValue, u"21°0′N, 110°0′E"_s},
      {"no GPS", noGps, u", "_s},
  };
  for (const auto& c : cases) {
    // Four files per row share one expected text, since item values are little-endian whatever the
    // order in the file.
    for (bool bigEndian : {false, true}) {
      for (PhotoFormat format : {PhotoFormat::Jpeg, PhotoFormat::Png}) {
        SCOPED_TRACE(::testing::Message() << c.name << (bigEndian ? " MM " : " II ")
                                          << (format == PhotoFormat::Jpeg ? "jpeg" : "png"));
        const QString path = Path(format == PhotoFormat::Jpeg ? "photo.jpg" : "photo.png");
        // The file names repeat, so going on after a failed write could read the photo of an
        // earlier round.
        ASSERT_TRUE(testing::WritePhoto(path, c.tags, format, bigEndian));
        EXPECT_EQ(Read(path), c.text);
      }
    }
  }
}

TEST_F(PhotoFilesTest, DamagedFilesComeBack) {
  const QString original = Path("original.jpg");
  ASSERT_TRUE(testing::WritePhoto(original, FullTags(), PhotoFormat::Jpeg, true));
  const QByteArray bytes = testing::ReadAll(original);
  const std::optional<testing::ExifLayout> layout = testing::FindExif(bytes);
  ASSERT_TRUE(layout.has_value());
  const bool be = layout->bigEndian;
  const std::int64_t tiff = layout->tiffStart;
  // Offsets in the layout count from the TIFF header, not from the start of the file, so tiff is
  // added before each access.
  const std::int64_t gps = tiff + layout->gpsIfd;
  const std::uint32_t gpsEntries = testing::GetNumber(bytes, gps, 2, be);
  ASSERT_GE(gpsEntries, 4u);
  // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link to the next one; with 4
  // entries the link lies 50 bytes in.
  const std::int64_t gpsNext = gps + 2 + 12 * gpsEntries;
  // The GPSLatitude entry: tag 2 of the GPS directory.
  std::int64_t latitudeEntry = -1;
  for (std::uint32_t i = 0; i < gpsEntries; ++i) {
    if (testing::GetNumber(bytes, gps + 2 + 12 * i, 2, be) == 2) latitudeEntry = gps + 2 + 12 * i;
  }
  // Two patches write at this entry plus 4, its value count, and plus 8, its value offset, so it
  // must have been found.
  ASSERT_GE(latitudeEntry, 0);

  using Patch = std::function<void(QByteArray&)>;
  // With gpsMayRemain false the latitude must be gone from the text; with true either outcome
  // passes, as long as the read returns.
  const struct {
    const char* name;
    Patch patch;
    bool gpsMayRemain;  // the patch leaves the GPS tags readable
  } cases[] = {
      {"cut in the EXIF block", [&](QByteArray& b) { b.truncate(gps + 20); }, false},
      {"cut after the EXIF block", [&](QByteArray& b) { b.truncate(b.size() / 2 + 200); }, true},
      {"cut to the JPEG marker", [](QByteArray& b) { b.truncate(2); }, false},
      {"GPS directory past the end",
       [&](QByteArray& b) { testing::PutNumber(b, layout->gpsPointerValue, 4, 0x7FFFFFF0, be); },
       false},
      {"GPS directory just past the block",
       [&](QByteArray& b) {
         // This offset lands on the last byte of the file, where not even the 2-byte entry count
         // fits.
         testing::PutNumber(b, layout->gpsPointerValue, 4,
                            static_cast<std::uint32_t>(b.size() - tiff - 1), be);
       },
       false},
      {"absurd entry count", [&](QByteArray& b) { testing::PutNumber(b, gps, 2, 0xFFFF, be); },
       true},
      {"absurd value count",
       [&](QByteArray& b) { testing::PutNumber(b, latitudeEntry + 4, 4, 0x7FFFFFFF, be); }, true},
      {"value offset past the end",
       [&](QByteArray& b) { testing::PutNumber(b, latitudeEntry + 8, 4, 0xFFFFFFF0, be); }, true},
      {"GPS directory points back to itself",
       [&](QByteArray& b) { testing::PutNumber(b, gpsNext, 4, layout->gpsIfd, be); }, true},
      {"GPS pointer to the directory holding it",
       [&](QByteArray& b) { testing::PutNumber(b, layout->gpsPointerValue, 4, layout->ifd0, be); },
       false},
      {"first directory chained to itself",
       [&](QByteArray& b) {
         // The link to the next directory sits behind the last entry, so the count is needed to
         // find it.
         const std::uint32_t count = testing::GetNumber(b, tiff + layout->ifd0, 2, be);
         testing::PutNumber(b, tiff + layout->ifd0 + 2 + 12 * count, 4, layout->ifd0, be);
       },
       true},
  };
  // exiv2 has plenty to say about these files, none of it on our terminal.
  ::testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row keeps the damage from adding up.
    QByteArray damaged = bytes;
    c.patch(damaged);
    const QString path = Path("damaged.jpg");
    ASSERT_TRUE(testing::WriteAll(path, damaged));
    const QString text = Read(path);
    if (!c.gpsMayRemain) {
      EXPECT_FALSE(text.contains(u"21°"_s)) << text.toStdString();
    }
    // The same bytes read from memory must give the same text as from the file, so the two ways in
    // cannot drift apart.
    EXPECT_EQ(ReadPhotoGps(Exiv2ImageProperties::ItemsOfData(damaged)), text);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace kestrune
