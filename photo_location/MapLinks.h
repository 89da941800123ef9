// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Links to a position: the web map's place page and the Ovital map's shared
// marker page.  Texts taken from the windows are percent-encoded (UTF-8), so
// a link is one valid URL that a phone reader does not cut at a blank.

#include <QString>
#include <optional>

namespace kestrune {

// Setting names and their built-in values: scheme and host, no "/" at the end.
inline constexpr char16_t kMapSiteRootKey[] = u"MapSiteRoot";
inline constexpr char16_t kShareSiteRootKey[] = u"ShareSiteRoot";
inline constexpr char16_t kDefaultMapSiteRoot[] = u"https://www.google.cn";
inline constexpr char16_t kDefaultShareSiteRoot[] = u"https://www.ovital.com";

// `value` as a plain decimal number with up to 15 significant digits: no
// exponent, no trailing zeros, "0" for zero of either sign.
QString PlainNumber(double value);

// root + "/maps/place/" + place text + "/data=!3m1!1e3" (the satellite
// view).  A "/" ending the root is dropped; the place text is encoded, ","
// kept.
QString PlaceLink(const QString& mapSiteRoot, const QString& placeText);

// root + "/sharemarker.asp?lat=" + latitude + "&lng=" + longitude +
// "&maptype=6&r=1&l=1&name=" + the coordinate text, encoded ("," kept).
// Latitude and longitude are the two parts of the text split at "," with
// its blanks removed, as PlainNumber writes them.  Nothing when the text has
// no "," or either part is not a number.
std::optional<QString> MarkerLink(const QString& shareSiteRoot, const QString& coordinates);

}  // namespace kestrune
