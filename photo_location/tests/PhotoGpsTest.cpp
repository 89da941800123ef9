// SPDX-License-Identifier: GPL-3.0-or-later
// The GPS reader over property items, and coordinates from a file name.

#include <gtest/gtest.h>

#include <optional>

#include "PhotoGps.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Feeds hand-made property items to ReadPhotoGps and made-up paths to CoordinatesFromFileName,
// with no photo file involved. Rationals packs numbers low byte first, the order the reader
// expects, so 3567 becomes EF 0D 00 00; Item adds the id and type, and the tables compare the
// resulting text.
QByteArray Rationals(std::initializer_list<std::uint32_t> numbers) {
  QByteArray bytes;
  for (std::uint32_t n : numbers) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((n >> (8 * i)) & 0xFF));
  }
  return bytes;
}

// Many rows leave a reference at type 5 and others pass 2, with the same result expected: the
// reader must not depend on the type.
PropertyItem Item(std::uint32_t id, QByteArray value, std::uint16_t type = 5) {
  return {id, type, std::move(value)};
}

// Numerator and denominator alternate: 21/1, 0/1 and 3567/100, 24 bytes in all.
const QByteArray kLatitude = Rationals({21, 1, 0, 1, 3567, 100});
const QByteArray kLongitude = Rationals({110, 1, 0, 1, 1200, 100});

TEST(PhotoGpsTest, RationalToDouble) {
  // Exact comparison works because both sides are the double nearest to 35.67.
  EXPECT_EQ(RationalToDouble(3567, 100), 35.67);
  EXPECT_EQ(RationalToDouble(0, 1), 0.0);
  EXPECT_EQ(RationalToDouble(7, 0), 0.0);
  // The top bit must count as part of the number, not as a sign.
  EXPECT_EQ(RationalToDouble(0xFFFFFFFF, 1), 4294967295.0);
}

// A plain literal such as "N\0" stops at its NUL when it becomes a QByteArray; the row that needs
// a NUL in front passes the length. In the row cut in half, 12 bytes hold one whole rational, so
// the minutes read as 0.
TEST(PhotoGpsTest, CoordinateText) {
  const struct {
    const char* name;
    std::vector<PropertyItem> items;
    QString text;
  } cases[] = {
      {"worked example",
       {Item(1, "N\0"), Item(2, kLatitude), Item(3, "E\0"), Item(4, kLongitude)},
       u"21°0′35″N, 110°0′12″E"_s},
      {"order of the items does not matter",
       {Item(4, kLongitude), Item(3, "E", 2), Item(2, kLatitude), Item(1, "N", 2)},
       u"21°0′35″N, 110°0′12″E"_s},
      {"seconds 0/1 drop the seconds sign",
       {Item(1, "S\0"), Item(2, Rationals({21, 1, 0, 1, 0, 1})), Item(3, "W\0"),
        Item(4, Rationals({110, 1, 0, 1, 0, 1}))},
       u"21°0′S, 110°0′W"_s},
      {"half a second is above 0", {Item(2, Rationals({21, 1, 0, 1, 1, 2}))}, u"21°0′0″, "_s},
      {"a 0/0 rational counts as 0", {Item(2, Rationals({0, 0, 30, 1, 0, 0}))}, u"0°30′, "_s},
      {"minutes with a fraction lose it",
       {Item(2, Rationals({21, 1, 3550, 100, 3567, 100}))},
       u"21°35′35″, "_s},
      {"latitude without longitude ends in the separator",
       {Item(1, "N\0"), Item(2, kLatitude)},
       u"21°0′35″N, "_s},
      {"other tags only", {Item(0x010F, "Make\0", 2), Item(0, Rationals({2, 2}))}, u", "_s},
      {"no items", {}, u""_s},
      {"two rationals: no seconds", {Item(2, Rationals({21, 1, 30, 1}))}, u"21°30′, "_s},
      {"a rational cut in half counts as 0", {Item(2, Rationals({21, 1, 30}))}, u"21°0′, "_s},
      {"an empty value", {Item(2, {})}, u"0°0′, "_s},
      {"the largest numerator",
       {Item(4, Rationals({0xFFFFFFFF, 1, 59, 1, 0xFFFFFFFF, 1}))},
       u", 4294967295°59′4294967295″"_s},
      {"the text of a reference ends at NUL",
       {Item(1, QByteArray("\0N", 2), 2), Item(3, "", 2)},
       u", "_s},
      {"a reference in code page 936", {Item(1, "\xB1\xB1\0", 2)}, u"北, "_s},
      {"the later item of an id wins",
       {Item(1, "S\0"), Item(1, "N\0"), Item(2, kLongitude), Item(2, kLatitude)},
       u"21°0′35″N, "_s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadPhotoGps(c.items), c.text) << c.name;
  }
}

// Five characters are too few and six are enough: "12345" gives "", "123456" is kept. Decimal
// coordinates fail because the text ends at their first point, leaving "21". A second marker stays
// in the text, as only the first is searched for.
TEST(PhotoGpsTest, CoordinatesFromFileName) {
  const struct {
    QString path;
    QString coordinates;
  } cases[] = {
      {u"/home/li/照片/img_gps21°0′35″n, 110°0′12″e.jpg"_s, u"21°0′35″n, 110°0′12″e"_s},
      {u"/home/li/IMG_GPS21°0′35″N→, →110°0′12″E.JPG"_s, u"21°0′35″N, 110°0′12″E"_s},
      {u"/p/x_Gps123456"_s, u"123456"_s},
      {u"/p/x_GPS12345.jpg"_s, u""_s},
      {u"/p/x_GPS→→→→→→1.jpg"_s, u""_s},
      {u"/p/x_GPS21.5,110.25.jpg"_s, u""_s},
      {u"/p/x_GPS"_s, u""_s},
      {u"/p/photo.jpg"_s, u""_s},
      {u"/p/a_GPS21°0′N, 110°0′E_GPS1.jpg"_s, u"21°0′N, 110°0′E_GPS1"_s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CoordinatesFromFileName(c.path), c.coordinates) << c.path.toStdString();
  }
}

}  // namespace
}  // namespace kestrune
