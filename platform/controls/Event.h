#pragma once
// One event of a control or window: a single handler, assigned by the form,
// raised by the control (or by a test, to stand in for the user).
//
//   Command3.Click = [this] { Command3_Click(); };
//   Command3.Click();   // raises it

#include <functional>
#include <utility>

namespace kestrune {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event& operator=(Handler handler) {
    handler_ = std::move(handler);
    return *this;
  }

  // Runs the handler, if any.  A handler may replace itself while it runs.
  void operator()(Args... args) const {
    if (!handler_) return;
    Handler running = handler_;
    running(args...);
  }

  explicit operator bool() const { return static_cast<bool>(handler_); }

 private:
  Handler handler_;
};

}  // namespace kestrune
