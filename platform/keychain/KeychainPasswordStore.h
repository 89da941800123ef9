// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Secrets in the desktop's Secret Service through QtKeychain, never in a
// file: QtKeychain's plain-text fallback stays off.  Where no Secret Service
// answers, secrets live in this object's memory until it goes.

#include <QHash>
#include <QString>

#include "PasswordStore.h"

namespace kestrune {

using namespace Qt::StringLiterals;

class KeychainPasswordStore : public PasswordStore {
 public:
  // `service` names the program's entries in the Secret Service.
  explicit KeychainPasswordStore(const QString& service = u"kestrune"_s);

  std::optional<QString> Read(const QString& key) override;
  Where Write(const QString& key, const QString& secret) override;

 private:
  QString service_;
  QHash<QString, QString> memory_;
};

}  // namespace kestrune
