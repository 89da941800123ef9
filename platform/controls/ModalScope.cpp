// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalScope.h"

#include <QPointer>
#include <utility>
#include <vector>

namespace kestrune {

namespace {

// Holds actions back while scopes are open and queues them in order when the last one closes. One
// count and one list serve the whole program.
struct Pending {
  QPointer<QObject> context;
  std::function<void()> action;
};

int openCount = 0;
std::vector<Pending>& PendingActions() {
  static std::vector<Pending> pending;
  return pending;
}

void Post(QObject* context, std::function<void()> action) {
  QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

}  // namespace

ModalScope::ModalScope() {
  ++openCount;
}

ModalScope::~ModalScope() {
  // With two scopes nested, closing the inner one takes the count from 2 to 1 and releases
  // nothing.
  if (--openCount > 0) return;
  std::vector<Pending> ready = std::move(PendingActions());
  PendingActions().clear();
  for (Pending& pending : ready) {
    // The QPointer turns null when its context is destroyed, which drops the action.
    if (pending.context) Post(pending.context, std::move(pending.action));
  }
}

int ModalScope::OpenCount() {
  return openCount;
}

void ModalScope::WhenNoneOpen(QObject* context, std::function<void()> action) {
  if (openCount > 0) {
    PendingActions().push_back({context, std::move(action)});
  } else {
    Post(context, std::move(action));
  }
}

}  // namespace kestrune
