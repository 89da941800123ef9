// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ImageProperties over exiv2.  exiv2's own warnings are muted for the whole
// process once the first adapter is made: a photo with odd EXIF data is not
// worth a line on the user's terminal.

#include <QByteArray>

#include "ImageProperties.h"

namespace kestrune {

class Exiv2ImageProperties : public ImageProperties {
 public:
  // Mutes exiv2's log for the process (once).
  Exiv2ImageProperties();

  // Reads only regular files, through exiv2's plain file access (a path is
  // never taken as a URL or as standard input).  Never throws.
  std::vector<PropertyItem> Items(const QString& path) override;

  // The same for an image held in memory.  Never throws.
  static std::vector<PropertyItem> ItemsOfData(const QByteArray& data);
};

}  // namespace kestrune
