// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitWhileRunning.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ModalScope.h"
#include "WaitCursor.h"

namespace kestrune {

void WaitWhileRunning(const std::function<void()>& work, const WaitFeedback& feedback) {
  const ModalScope scope;
  const WaitCursor cursor;
  QEventLoop loop;
  std::mutex mutex;
  std::condition_variable returned;
  bool done = false;
  // The quit is queued to the loop's thread: posted before exec() starts,
  // it still ends the loop once exec() runs.
  std::thread worker([&] {
    work();
    {
      const std::lock_guard lock(mutex);
      done = true;
    }
    returned.notify_all();
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  const auto finished = [&] {
    const std::lock_guard lock(mutex);
    return done;
  };
  QElapsedTimer clock;
  clock.start();
  QTimer ticks;
  if (feedback.waiting) {
    ticks.setInterval(feedback.after);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      ticks.setInterval(std::chrono::seconds(1));
      if (!finished()) feedback.waiting(std::chrono::milliseconds(clock.elapsed()));
    });
    ticks.start();
  }
  const int status = loop.exec();
  ticks.stop();
  // The loop was ended from outside (QCoreApplication::exit ends every
  // loop, with the program's status) while the call still runs: it is
  // cancelled, again and again while it runs, since a call may reach its
  // next statement meanwhile.
  if (feedback.cancel) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(750);
    std::unique_lock lock(mutex);
    while (!done) {
      if (feedback.beforeEnd && std::chrono::steady_clock::now() >= giveUp) {
        // A driver that ignores the cancel (SQLite's, waiting for another
        // program's lock) does not keep the ending program.
        feedback.beforeEnd();
        std::fflush(nullptr);
        std::_Exit(status);
      }
      lock.unlock();
      feedback.cancel();
      lock.lock();
      returned.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
    }
  }
  worker.join();
}

}  // namespace kestrune
