// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings held in memory; a save fails with `failure` when one is set,
// the values staying in use as with the real file.

#include <QMap>
#include <optional>

#include "Settings.h"

namespace kestrune {

class FakeSettings : public Settings {
 public:
  QString Value(const QString& key, const QString& fallback = {}) override {
    return values.value(key, fallback);
  }
  SettingsSave SetValues(const Values& pairs) override {
    ++saves;
    for (const auto& [key, value] : pairs) values.insert(key, value);
    return failure.value_or(SettingsSave{});
  }

  QMap<QString, QString> values;
  std::optional<SettingsSave> failure;
  int saves = 0;
};

}  // namespace kestrune
