// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnEnvironment.h"

#include <stdlib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kestrune {

namespace {

struct Found {
  std::mutex mutex;
  // The value each variable had before the program first set it.
  std::map<std::string, std::optional<std::string>> values;
};

Found& FoundValues() {
  static Found found;
  return found;
}

}  // namespace

void SetForThisProgramOnly(const char* name, const char* value) {
  Found& found = FoundValues();
  const std::lock_guard lock(found.mutex);
  if (!found.values.contains(name)) {
    const char* before = getenv(name);
    found.values[name] = before ? std::optional<std::string>(before) : std::nullopt;
  }
  setenv(name, value, 1);
}

QProcessEnvironment EnvironmentForPrograms() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  Found& found = FoundValues();
  const std::lock_guard lock(found.mutex);
  for (const auto& [name, before] : found.values) {
    const QString key = QString::fromLocal8Bit(QByteArray::fromStdString(name));
    if (before) {
      environment.insert(key, QString::fromLocal8Bit(QByteArray::fromStdString(*before)));
    } else {
      environment.remove(key);
    }
  }
  return environment;
}

}  // namespace kestrune
