// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings held in memory.

#include <QMap>

#include "Settings.h"

namespace kestrune {

// Keeps settings in a map the test can fill beforehand and read afterwards.
class FakeSettings : public Settings {
 public:
  QString Value(const QString& key, const QString& fallback = {}) override {
    // The fallback is for missing keys only; a stored empty string is returned as it is.
    return values.value(key, fallback);
  }
  void SetValue(const QString& key, const QString& value) override { values.insert(key, value); }

  QMap<QString, QString> values;
};

}  // namespace kestrune
