// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Property items kept per path in memory; every path asked for is recorded.

#include <QMap>
#include <QStringList>

#include "ImageProperties.h"

namespace kestrune {

class FakeImageProperties : public ImageProperties {
 public:
  std::vector<PropertyItem> Items(const QString& path) override {
    asked.append(path);
    return photos.value(path);
  }

  QMap<QString, std::vector<PropertyItem>> photos;
  QStringList asked;
};

}  // namespace kestrune
