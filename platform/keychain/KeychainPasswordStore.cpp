// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeychainPasswordStore.h"

#include <keychain.h>

#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "ModalScope.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// How long the Secret Service may take, its own prompts included (a desktop
// without a keyring asks for a new keyring's password first).
constexpr int kWaitMs = 60000;

// QtKeychain answers through its event loop; the wait lets no user input in,
// so no handler of the window can run under it, and it ends after kWaitMs
// so the program never waits on the service for good.  Timers still fire
// under it, so it counts as an open dialog: a window unloaded meanwhile
// lives on until the wait returns.  Returns whether the job finished.
bool RunToEnd(QKeychain::Job& job) {
  const ModalScope scope;
  QEventLoop loop;
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
  job.start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return finished;
}

// A job that outlived the wait is left to delete itself when the service
// answers at last; one that finished is deleted here.
struct JobDeleter {
  bool finished = false;
  void operator()(QKeychain::Job* job) const {
    if (finished) {
      delete job;
    } else {
      job->setAutoDelete(true);
    }
  }
};

template <class JobType>
using JobPtr = std::unique_ptr<JobType, JobDeleter>;

}  // namespace

KeychainPasswordStore::KeychainPasswordStore(const QString& service) : service_(service) {}

std::optional<QString> KeychainPasswordStore::Read(const QString& key) {
  if (auto kept = memory_.find(key); kept != memory_.end()) return *kept;
  JobPtr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(service_));
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  job.get_deleter().finished = RunToEnd(*job);
  if (!job.get_deleter().finished || job->error() != QKeychain::NoError) return std::nullopt;
  return job->textData();
}

PasswordStore::Where KeychainPasswordStore::Write(const QString& key, const QString& secret) {
  JobPtr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(service_));
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  job->setTextData(secret);
  job.get_deleter().finished = RunToEnd(*job);
  if (job.get_deleter().finished && job->error() == QKeychain::NoError) {
    memory_.remove(key);
    return Where::SecretService;
  }
  memory_.insert(key, secret);
  return Where::Memory;
}

}  // namespace kestrune
