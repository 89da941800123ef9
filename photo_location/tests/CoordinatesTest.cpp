// SPDX-License-Identifier: GPL-3.0-or-later
// A coordinate text through the conversion and both link builders.

#include <gtest/gtest.h>

#include <QUrl>
#include <optional>

#include "Coordinates.h"
#include "MapLinks.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Runs coordinate texts through the decimal test, the conversion to degrees, minutes and seconds,
// and the two link builders, comparing whole strings. One table feeds a text to all of them, so a
// row shows that a text may be refused by one and still accepted by another. A sweep then checks
// the conversion against integer arithmetic, and the last two tests pin the range of the degrees
// and the way a double is written in a link.
const QString kMapRoot = u"https://maps.example"_s;
const QString kShareRoot = u"https://share.example/"_s;  // the "/" is dropped

// What the coordinate box's double-click would write: only decimal texts.
std::optional<QString> Converted(const QString& text) {
  // The row "32767.5,-32768.5" and the row "21,110" both expect no value; the result does not tell
  // whether this test or the conversion refused the text.
  if (!IsDecimalCoordinates(text)) return std::nullopt;
  return DecimalToDms(text);
}

TEST(CoordinatesTest, ConversionAndLinks) {
  const std::optional<QString> none;
  // An empty dms or marker means that the call must return no value. For 21.123456 the fraction
  // gives 7.40736 minutes, and 0.40736 of a minute is 24.4416 seconds, written 24.4. Degrees round
  // down, so -21.5 is -22 plus half a degree: -22°30′. The seconds of 21.99999 are 59.964, which
  // round to 60 and are not carried into the minutes.
  const struct {
    QString text;
    std::optional<QString> dms;
    std::optional<QString> marker;  // after "https://share.example/sharemarker.asp?"
    QString place;                  // between ".../maps/place/" and "/data=!3m1!1e3"
  } cases[] = {
      {u"21.5,110.25"_s, u"21°30′0″N, 110°15′0″E"_s,
       u"lat=21.5&lng=110.25&maptype=6&r=1&l=1&name=21.5,110.25"_s, u"21.5,110.25"_s},
      {u"21.123456, 110.654321"_s, u"21°7′24.4″N, 110°39′15.6″E"_s,
       u"lat=21.123456&lng=110.654321&maptype=6&r=1&l=1&name=21.123456,%20110.654321"_s,
       u"21.123456,%20110.654321"_s},
      {u"北21.5,东110.25"_s, u"21°30′0″N, 110°15′0″E"_s, none, u"%E5%8C%9721.5,%E4%B8%9C110.25"_s},
      {u"21,110"_s, none, u"lat=21&lng=110&maptype=6&r=1&l=1&name=21,110"_s, u"21,110"_s},
      {u"21.5;110.25"_s, none, none, u"21.5%3B110.25"_s},
      {u"21.99999,110.25"_s, u"21°59′60″N, 110°15′0″E"_s,
       u"lat=21.99999&lng=110.25&maptype=6&r=1&l=1&name=21.99999,110.25"_s, u"21.99999,110.25"_s},
      // Tenths of a degree that binary fractions would bend into 8′60″.
      {u"21.15,110.35"_s, u"21°9′0″N, 110°21′0″E"_s,
       u"lat=21.15&lng=110.35&maptype=6&r=1&l=1&name=21.15,110.35"_s, u"21.15,110.35"_s},
      {u"21.15,110.05"_s, u"21°9′0″N, 110°3′0″E"_s,
       u"lat=21.15&lng=110.05&maptype=6&r=1&l=1&name=21.15,110.05"_s, u"21.15,110.05"_s},
      {u"21.99999,110.10"_s, u"21°59′60″N, 110°6′0″E"_s,
       u"lat=21.99999&lng=110.1&maptype=6&r=1&l=1&name=21.99999,110.10"_s, u"21.99999,110.10"_s},
      // Up to 15 significant digits count as written: 0.05 seconds is a
      // half, rounded up; a hair below it is not.
      {u"0.0000138888888888889,0.0000138888888888888"_s, u"0°0′0.1″N, 0°0′0″E"_s,
       u"lat=0.0000138888888888889&lng=0.0000138888888888888&maptype=6&r=1&l=1&name=0.0000138888888888889,0.0000138888888888888"_s,
       u"0.0000138888888888889,0.0000138888888888888"_s},
      {u"-21.5,110.25"_s, u"-22°30′0″N, 110°15′0″E"_s,
       u"lat=-21.5&lng=110.25&maptype=6&r=1&l=1&name=-21.5,110.25"_s, u"-21.5,110.25"_s},
      {u"21.5, 110.25"_s, u"21°30′0″N, 110°15′0″E"_s,
       u"lat=21.5&lng=110.25&maptype=6&r=1&l=1&name=21.5,%20110.25"_s, u"21.5,%20110.25"_s},
      {u"N 21.05\r\n,E 110.95"_s, u"21°3′0″N, 110°57′0″E"_s, none, u"N%2021.05%0D%0A,E%20110.95"_s},
      {u"0.00005,1.5,9"_s, u"0°0′0.2″N, 1°30′0″E"_s,
       u"lat=0.00005&lng=1.5&maptype=6&r=1&l=1&name=0.00005,1.5,9"_s, u"0.00005,1.5,9"_s},
      {u"32767.5,-32768.5"_s, none,
       u"lat=32767.5&lng=-32768.5&maptype=6&r=1&l=1&name=32767.5,-32768.5"_s,
       u"32767.5,-32768.5"_s},
      {u"inf.0,nan"_s, none, none, u"inf.0,nan"_s},
      {u"21°0′35″N, 110°0′12″E"_s, none, none,
       u"21%C2%B00%E2%80%B235%E2%80%B3N,%20110%C2%B00%E2%80%B212%E2%80%B3E"_s},
      {u"a&b=c #d/e"_s, none, none, u"a%26b%3Dc%20%23d%2Fe"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // Comparing optionals checks presence as well as text, so an unexpected value fails just like
    // a missing one.
    EXPECT_EQ(Converted(c.text), c.dms);
    const std::optional<QString> marker = MarkerLink(kShareRoot, c.text);
    EXPECT_EQ(marker, c.marker
                          ? std::optional(u"https://share.example/sharemarker.asp?"_s + *c.marker)
                          : none);
    const QString place = PlaceLink(kMapRoot, c.text);
    EXPECT_EQ(place, u"https://maps.example/maps/place/"_s + c.place + u"/data=!3m1!1e3"_s);
    // Every link is one valid URL with nothing left to encode.
    for (const QString& link : {marker.value_or(kMapRoot), place}) {
      // Strict mode rejects stray characters instead of repairing them, and encoding again must
      // give back the same text. A row without a marker link checks the bare map root in its
      // place.
      const QUrl url(link, QUrl::StrictMode);
      EXPECT_TRUE(url.isValid()) << link.toStdString();
      EXPECT_EQ(url.toString(QUrl::FullyEncoded), link);
    }
  }
}

// Every hundredth of a degree from 21.00 to 21.99 and 110.00 to 110.99
// against the exact computation: a hundredth of a degree is 36 seconds.
TEST(CoordinatesTest, HundredthsOfADegreeConvertExactly) {
  // Whole seconds leave nothing to round: 99 hundredths are 3564 seconds, which is 59′24″.
  auto exact = [](int degrees, int hundredths) {
    const int seconds = 36 * hundredths;
    return QString::asprintf("%d°%d′%d″", degrees, seconds / 60, seconds % 60);
  };
  for (int lat = 0; lat < 100; ++lat) {
    for (int lng = 0; lng < 100; ++lng) {
      // The padding matters: 5 must become "21.05", since "21.5" would be fifty hundredths.
      const QString text = QString::asprintf("21.%02d,110.%02d", lat, lng);
      // ASSERT ends the sweep at the first mismatch; otherwise one mistake could report up to
      // 10000 failures.
      ASSERT_EQ(DecimalToDms(text), exact(21, lat) + u"N, "_s + exact(110, lng) + u"E"_s)
          << text.toStdString();
    }
  }
}

TEST(CoordinatesTest, DegreesOfTheLimitsStillConvert) {
  // Degrees must fit -32768 to 32767 after rounding down. Here -32768 is whole and just fits,
  // while the -32768.5 of the table above would round down to -32769.
  EXPECT_EQ(DecimalToDms(u"32767.5,-32768"_s), u"32767°30′0″N, -32768°0′0″E"_s);
  // Called without the decimal test, so the missing value comes from the conversion itself.
  EXPECT_EQ(DecimalToDms(u"32768,0"_s), std::nullopt);
}

TEST(CoordinatesTest, PlainNumbers) {
  // Numbers keep at most 15 significant digits and never use an exponent: 123456789012345678
  // becomes 123456789012346 followed by three zeros. Minus zero loses its sign. The literal with
  // all the nines is already 10 as a double.
  const struct {
    double value;
    const char* text;
  } cases[] = {{21.5, "21.5"},
               {-0.0, "0"},
               {110.654321, "110.654321"},
               {0.00005, "0.00005"},
               {1e-20, "0.00000000000000000001"},
               {1.0 / 3, "0.333333333333333"},
               {9.9999999999999999, "10"},
               {123456789012345678.0, "123456789012346000"},
               {-21.123456789012345, "-21.1234567890123"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PlainNumber(c.value), QString::fromLatin1(c.text)) << c.text;
  }
}

}  // namespace
}  // namespace kestrune
