// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One event of a control or window: a single handler, assigned once by the
// form (or by the one command group that owns the event), raised by the
// control (or by a test, to stand in for the user).  A second handler for
// the same event would silently replace the first, so it is an error in
// debug builds; clearing with nullptr is allowed.
//
//   Command3.Click = [this] { Command3_Click(); };
//   Command3.Click();   // raises it

#include <cassert>
#include <functional>
#include <utility>

namespace kestrune {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event& operator=(Handler handler) {
    assert((!handler_ || !handler) && "this event already has a handler");
    handler_ = std::move(handler);
    if (assigned_) assigned_(static_cast<bool>(handler_));
    return *this;
  }

  // Told whenever a handler is set or cleared: a control does work for an
  // event (such as tracking the mouse) only while someone listens.
  void OnAssigned(std::function<void(bool)> assigned) { assigned_ = std::move(assigned); }

  // Runs the handler, if any.  A handler may replace itself while it runs.
  void operator()(Args... args) const {
    if (!handler_) return;
    Handler running = handler_;
    running(args...);
  }

  explicit operator bool() const { return static_cast<bool>(handler_); }

 private:
  Handler handler_;
  std::function<void(bool)> assigned_;
};

}  // namespace kestrune
