// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A password store in memory; with secretService false it behaves as a
// desktop without a Secret Service (every write lands in memory).

#include <QHash>

#include "PasswordStore.h"

namespace kestrune {

class FakePasswordStore : public PasswordStore {
 public:
  std::optional<QString> Read(const QString& key) override {
    if (auto found = secrets.find(key); found != secrets.end()) return *found;
    return std::nullopt;
  }
  Where Write(const QString& key, const QString& secret) override {
    secrets.insert(key, secret);
    return secretService ? Where::SecretService : Where::Memory;
  }

  bool secretService = true;
  QHash<QString, QString> secrets;
};

}  // namespace kestrune
