// SPDX-License-Identifier: GPL-3.0-or-later
#include "NestedLoopCheck.h"

#include <QCoreApplication>
#include <QThread>
#include <utility>

#include "ModalScope.h"

namespace kestrune {

namespace {

NestedLoopCheck* latest = nullptr;

}  // namespace

NestedLoopCheck::NestedLoopCheck(int outerLoops, Report report)
    : earlier_(latest), outerLoops_(outerLoops), report_(std::move(report)) {
  latest = this;
  QCoreApplication::instance()->installEventFilter(this);
}

NestedLoopCheck::~NestedLoopCheck() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  latest = earlier_;
}

void NestedLoopCheck::Fatal(int depth) {
  qFatal("A nested event loop (depth %d) runs outside a ModalScope", depth);
}

// An event filter on the application object sees every event of its thread,
// posted or sent, before the object it is for.
bool NestedLoopCheck::eventFilter(QObject*, QEvent*) {
  if (this != latest) return false;
  const int depth = QThread::currentThread()->loopLevel();
  if (depth > outerLoops_ && ModalScope::OpenCount() == 0) report_(depth);
  return false;
}

std::unique_ptr<NestedLoopCheck> AssertNestedLoopsScoped() {
#ifdef NDEBUG
  return nullptr;
#else
  return std::make_unique<NestedLoopCheck>(1, &NestedLoopCheck::Fatal);
#endif
}

}  // namespace kestrune
