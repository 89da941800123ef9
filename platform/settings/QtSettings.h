// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings in ~/.config/kestrune/kestrune.conf (INI), falling back to
// /etc/xdg/kestrune/kestrune.conf, which an administrator deploys
// office-wide ($XDG_CONFIG_HOME and $XDG_CONFIG_DIRS where set).  Values
// read as written by hand (IniText); what is stored reads the same again,
// by hand and by the program.

#include <QStringList>

#include "Settings.h"

namespace kestrune {

class QtSettings : public Settings {
 public:
  QtSettings();
  // A given file alone (no office-wide fallback), for tests and tools.
  explicit QtSettings(const QString& fileName);

  QString Value(const QString& key, const QString& fallback = {}) override;
  // Writes the user's file whole, atomically; other lines stay as they were.
  void SetValue(const QString& key, const QString& value) override;

 private:
  QStringList files_;  // the user's first
};

}  // namespace kestrune
