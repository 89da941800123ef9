// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings in ~/.config/kestrune/kestrune.conf (INI), falling back to
// /etc/xdg/kestrune/kestrune.conf, which an administrator deploys office-wide.

#include <QSettings>
#include <memory>

#include "Settings.h"

namespace kestrune {

class QtSettings : public Settings {
 public:
  QtSettings();
  // A given file alone (no office-wide fallback), for tests and tools.
  explicit QtSettings(const QString& fileName);

  QString Value(const QString& key, const QString& fallback = {}) override;
  void SetValue(const QString& key, const QString& value) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace kestrune
