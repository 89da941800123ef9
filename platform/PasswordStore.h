// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Secrets the program needs (the message board's shared password), kept in
// the desktop's Secret Service and never in a file.  Where no Secret Service
// answers, a secret is kept in this process's memory for the run.

#include <QString>
#include <optional>

namespace kestrune {

class PasswordStore {
 public:
  enum class Where { SecretService, Memory };

  virtual ~PasswordStore() = default;
  // The secret stored under `key` (in the Secret Service, or in memory for
  // this run), or nullopt when none is stored or it cannot be read.
  virtual std::optional<QString> Read(const QString& key) = 0;
  // Stores `secret` under `key`: in the Secret Service when one takes it,
  // otherwise in memory until the program ends.  Returns where it went.
  virtual Where Write(const QString& key, const QString& secret) = 0;
};

}  // namespace kestrune
