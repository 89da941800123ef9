#include "KeychainPasswordStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// QtKeychain answers through its event loop; the wait lets no user input in,
// so no handler of the window can run under it.
void RunToEnd(QKeychain::Job& job) {
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

KeychainPasswordStore::KeychainPasswordStore(const QString& service) : service_(service) {}

std::optional<QString> KeychainPasswordStore::Read(const QString& key) {
  if (auto kept = memory_.find(key); kept != memory_.end()) return *kept;
  QKeychain::ReadPasswordJob job(service_);
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(key);
  RunToEnd(job);
  if (job.error() != QKeychain::NoError) return std::nullopt;
  return job.textData();
}

PasswordStore::Where KeychainPasswordStore::Write(const QString& key, const QString& secret) {
  QKeychain::WritePasswordJob job(service_);
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(key);
  job.setTextData(secret);
  RunToEnd(job);
  if (job.error() == QKeychain::NoError) {
    memory_.remove(key);
    return Where::SecretService;
  }
  memory_.insert(key, secret);
  return Where::Memory;
}

}  // namespace kestrune
