// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitWhileRunning.h"

#include <QEventLoop>
#include <thread>

#include "ModalScope.h"
#include "WaitCursor.h"

namespace kestrune {

void WaitWhileRunning(const std::function<void()>& work) {
  const ModalScope scope;
  const WaitCursor cursor;
  QEventLoop loop;
  // The quit is queued to the loop's thread: posted before exec() starts,
  // it still ends the loop once exec() runs.
  std::thread worker([&] {
    work();
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
}

}  // namespace kestrune
