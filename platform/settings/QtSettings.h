// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings in ~/.config/kestrune/kestrune.conf (INI), falling back to
// /etc/xdg/kestrune/kestrune.conf, which an administrator deploys
// office-wide ($XDG_CONFIG_HOME and $XDG_CONFIG_DIRS where set).  Values
// read as written by hand (IniText); what is stored reads the same again,
// by hand and by the program.

#include <QMap>
#include <QStringList>
#include <functional>

#include "Settings.h"

namespace kestrune {

class QtSettings : public Settings {
 public:
  QtSettings();
  // A given file alone (no office-wide fallback), for tests and tools.
  explicit QtSettings(const QString& fileName);

  // A path that is not a regular file (a pipe, a device, a folder) or
  // cannot be read is passed over, never waited on.
  QString Value(const QString& key, const QString& fallback = {}) override;
  // Under a lock beside the file (kestrune.conf.lock, which another
  // program's save waits for up to a few seconds and which counts as stale
  // once its holder is gone), reads the file as it is now, sets the keys
  // and replaces the file atomically: another program's change to other
  // keys stays.  A file that exists but cannot be read, or is not a
  // regular file, is never replaced: the save fails.  A symbolic link
  // stays a link, the file it names is replaced.
  SettingsSave SetValues(const Values& values) override;

  // Runs a wait for another program's lock; the program gives one that keeps
  // the window's events running and shows the wait.  Without one the save
  // waits where it stands.
  using Waiter = std::function<void(const std::function<void()>& wait)>;
  void SetWaiter(Waiter waiter) { waiter_ = std::move(waiter); }

 private:
  QStringList files_;  // the user's first
  // Values whose save failed: still in use for this run.
  QMap<QString, QString> unsaved_;
  Waiter waiter_;
};

}  // namespace kestrune
