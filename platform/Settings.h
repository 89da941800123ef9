// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values the program needs and that are not written into it (map sites, the
// message board's server), read from the user's configuration file with an
// office-wide default behind it.

#include <QString>

namespace kestrune {

class Settings {
 public:
  virtual ~Settings() = default;
  // The value stored under `key`, or `fallback` when no file sets it.
  virtual QString Value(const QString& key, const QString& fallback = {}) = 0;
  // Stores `value` under `key` in the user's file.
  virtual void SetValue(const QString& key, const QString& value) = 0;
};

}  // namespace kestrune
