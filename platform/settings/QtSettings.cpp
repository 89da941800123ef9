// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtSettings.h"

namespace kestrune {

using namespace Qt::StringLiterals;

// Organisation and application are both "kestrune": QSettings then reads
// $XDG_CONFIG_HOME/kestrune/kestrune.conf first and the same name under
// each of $XDG_CONFIG_DIRS (/etc/xdg) after it.  On Linux the native format
// is INI; only it gives the files the ".conf" name (IniFormat says ".ini").
QtSettings::QtSettings()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            u"kestrune"_s, u"kestrune"_s)) {}

QtSettings::QtSettings(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

QString QtSettings::Value(const QString& key, const QString& fallback) {
  return settings_->value(key, fallback).toString();
}

void QtSettings::SetValue(const QString& key, const QString& value) {
  settings_->setValue(key, value);
  settings_->sync();
}

}  // namespace kestrune
