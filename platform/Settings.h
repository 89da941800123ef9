// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values the program needs and that are not written into it (map sites, the
// message board's server), read from the user's configuration file with an
// office-wide default behind it.

#include <QString>
#include <utility>
#include <vector>

namespace kestrune {

// How a save ended.  On failure `file` is the settings file and `reason`
// says in the user's words why it was not written.
struct SettingsSave {
  bool saved = true;
  QString file;
  QString reason;
};

class Settings {
 public:
  using Values = std::vector<std::pair<QString, QString>>;

  virtual ~Settings() = default;
  // The value stored under `key`, or `fallback` when no file sets it.  A
  // value whose save failed is the one given, for the rest of the run.
  virtual QString Value(const QString& key, const QString& fallback = {}) = 0;
  // Stores every key of `values` in the user's file in one write, all or
  // none, leaving every other line as it is in the file now.
  virtual SettingsSave SetValues(const Values& values) = 0;
  SettingsSave SetValue(const QString& key, const QString& value) {
    return SetValues({{key, value}});
  }
};

}  // namespace kestrune
