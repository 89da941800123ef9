// SPDX-License-Identifier: GPL-3.0-or-later
// The EXIF items of photos written through exiv2: GPS tags under ids 1 to 4
// from the GPS directory alone, values little-endian in either byte order,
// and no items from files that are not photos with EXIF data.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "Exiv2ImageProperties.h"
#include "PhotoFixtures.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::PhotoFormat;
using testing::PhotoTags;

// Three rationals as little-endian bytes, written out by hand.
QByteArray LittleEndianRationals(std::initializer_list<std::uint32_t> numbers) {
  QByteArray bytes;
  for (std::uint32_t n : numbers) {
    // Byte i takes bits 8*i to 8*i+7, lowest first, whatever the host's own order: 3567 is 0x0DEF
    // and becomes EF 0D 00 00.
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((n >> (8 * i)) & 0xFF));
  }
  return bytes;
}

// Collects every match, not just the first, so a test can tell a missing tag (size 0) from one
// listed twice (size 2). The pointers lead into `items`, which must outlive them and stay
// unchanged.
std::vector<const PropertyItem*> WithId(const std::vector<PropertyItem>& items, std::uint32_t id) {
  std::vector<const PropertyItem*> found;
  for (const PropertyItem& item : items) {
    if (item.id == id) found.push_back(&item);
  }
  return found;
}

class Exiv2ImagePropertiesTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return folder_.filePath(name); }

  QTemporaryDir folder_;
  Exiv2ImageProperties properties_;
};

// Writes the same tags four times and expects the same items each time, so neither the container
// nor the stored byte order may show in the result.
TEST_F(Exiv2ImagePropertiesTest, GpsTagsInEitherByteOrderAndFormat) {
  PhotoTags tags;
  tags.latitudeRef = "N";
  tags.latitude = {{21, 1}, {0, 1}, {3567, 100}};
  tags.longitudeRef = "E";
  // 0x01020304 has four different bytes, so a wrong byte order cannot go unnoticed.
  tags.longitude = {{110, 1}, {0x01020304, 1}, {1200, 100}};
  // Puts a second tag 1 into the photo; without the group filter in ItemsOfImage the size check
  // for id 1 below would find two items.
  tags.interopIndex = true;
  const struct {
    const char* name;
    PhotoFormat format;
    bool bigEndian;
  } cases[] = {{"le.jpg", PhotoFormat::Jpeg, false},
               {"be.jpg", PhotoFormat::Jpeg, true},
               {"le.png", PhotoFormat::Png, false},
               {"be.png", PhotoFormat::Png, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QString::fromLatin1(c.name));
    ASSERT_TRUE(testing::WritePhoto(path, tags, c.format, c.bigEndian));
    // FindExif knows the JPEG form of the block, so only the JPEG cases prove that the fixture
    // really wrote the byte order asked for.
    if (c.format == PhotoFormat::Jpeg) {
      const auto layout = testing::FindExif(testing::ReadAll(path));
      ASSERT_TRUE(layout.has_value());
      ASSERT_EQ(layout->bigEndian, c.bigEndian) << "the fixture's byte order";
    }
    const std::vector<PropertyItem> items = properties_.Items(path);

    // Tag 1 of the interoperability directory ("R98") is not GPSLatitudeRef.
    const auto latitudeRef = WithId(items, 1);
    ASSERT_EQ(latitudeRef.size(), 1u);
    EXPECT_EQ(latitudeRef[0]->type, 2);
    // An EXIF text value includes its closing NUL, so "N" is two bytes; the explicit length keeps
    // QByteArray from stopping at that NUL.
    EXPECT_EQ(latitudeRef[0]->value, QByteArray("N\0", 2));
    const auto latitude = WithId(items, 2);
    ASSERT_EQ(latitude.size(), 1u);
    EXPECT_EQ(latitude[0]->type, 5);
    // Each rational is numerator, then denominator, 24 bytes in all. 3567/100 must come back as
    // written, neither reduced nor turned into a decimal.
    EXPECT_EQ(latitude[0]->value, LittleEndianRationals({21, 1, 0, 1, 3567, 100}));
    const auto longitudeRef = WithId(items, 3);
    ASSERT_EQ(longitudeRef.size(), 1u);
    EXPECT_EQ(longitudeRef[0]->value, QByteArray("E\0", 2));
    const auto longitude = WithId(items, 4);
    ASSERT_EQ(longitude.size(), 1u);
    EXPECT_EQ(longitude[0]->value, LittleEndianRationals({110, 1, 0x01020304, 1, 1200, 100}));
    EXPECT_FALSE(WithId(items, 0x010F).empty()) << "Make is listed too";

    // The same bytes read from memory give the same items.
    const std::vector<PropertyItem> fromData =
        Exiv2ImageProperties::ItemsOfData(testing::ReadAll(path));
    // Must stop the test on a mismatch, since the loop indexes both lists by the size of `items`.
    ASSERT_EQ(fromData.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(fromData[i].id, items[i].id);
      EXPECT_EQ(fromData[i].value, items[i].value);
    }
  }
}

TEST_F(Exiv2ImagePropertiesTest, ShortGpsValueIsListedAsStored) {
  PhotoTags tags;
  // Two rationals where a latitude normally has three: the item must hold just these 16 bytes,
  // with nothing padded or dropped. The file is big-endian, the expected bytes little-endian.
  tags.latitude = {{21, 1}, {30, 1}};
  ASSERT_TRUE(testing::WritePhoto(Path(u"short.jpg"_s), tags, PhotoFormat::Jpeg, true));
  const std::vector<PropertyItem> items = properties_.Items(Path(u"short.jpg"_s));
  const auto latitude = WithId(items, 2);
  ASSERT_EQ(latitude.size(), 1u);
  EXPECT_EQ(latitude[0]->value, LittleEndianRationals({21, 1, 30, 1}));
}

TEST_F(Exiv2ImagePropertiesTest, NoItemsFromWhatIsNoPhotoWithExif) {
  // A valid JPEG without EXIF data, so this one is opened and read normally and yields an empty
  // list, not an error.
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(Path(u"plain.jpg"_s), "JPEG"));
  ASSERT_TRUE(testing::WriteAll(Path(u"notes.jpg"_s), "not a picture at all\n"));
  ASSERT_TRUE(testing::WriteAll(Path(u"empty.jpg"_s), {}));
  ASSERT_TRUE(QDir(folder_.path()).mkdir(u"folder.jpg"_s));
  // The folder, the missing file, the empty string, "-" and the URL are turned away by the checks
  // in Items before exiv2 sees them, so nothing waits on standard input or the network.
  for (const QString& path :
       {Path(u"plain.jpg"_s), Path(u"notes.jpg"_s), Path(u"empty.jpg"_s), Path(u"folder.jpg"_s),
        Path(u"missing.jpg"_s), QString(), u"-"_s, u"http://127.0.0.1:9/photo.jpg"_s}) {
    EXPECT_TRUE(properties_.Items(path).empty()) << path.toStdString();
  }
  EXPECT_TRUE(Exiv2ImageProperties::ItemsOfData({}).empty());
  // Four bytes are too few for a full six-byte GIF signature; a failure inside exiv2 must end as
  // an empty list, not as an exception.
  EXPECT_TRUE(Exiv2ImageProperties::ItemsOfData("GIF8").empty());
}

TEST_F(Exiv2ImagePropertiesTest, PathIsTakenAsItStands) {
  // Letter case and non-ASCII names reach the file system unchanged.
  PhotoTags tags;
  tags.latitudeRef = "S";
  const QString upper = Path(u"照片 IMG_0001.JPG"_s);
  ASSERT_TRUE(testing::WritePhoto(upper, tags, PhotoFormat::Jpeg, false));
  EXPECT_EQ(WithId(properties_.Items(upper), 1).size(), 1u);
  // On a case-sensitive file system the lower-case path names no file, so finding items here would
  // mean the lookup ignored case.
  EXPECT_TRUE(properties_.Items(upper.toLower()).empty());
}

}  // namespace
}  // namespace kestrune
