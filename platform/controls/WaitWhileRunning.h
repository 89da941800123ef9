// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a slow call (a database round trip) on a thread of its own while the
// window's thread waits in an event loop, so windows repaint and take input
// meanwhile.  The loop counts as an open dialog (ModalScope): a window
// unloaded while it runs lives on until the call has returned, and the
// caller checks whether it was unloaded before touching it again.  The wait
// cursor shows for the call's duration.

#include <chrono>
#include <functional>

namespace kestrune {

// What a caller is told of a long wait, and how the call is made to end.
struct WaitFeedback {
  // After how long `waiting` is first called; then once a second.
  std::chrono::milliseconds after{1000};
  // On the window's thread while the call runs, with the time waited.
  std::function<void(std::chrono::milliseconds waited)> waiting;
  // Makes the call return soon, from the window's thread.  Called when the
  // loop is ended from outside (the program ends) while the call still
  // runs, again every 50 ms until it has returned, so that the end does not
  // wait for the call's own timeouts.
  std::function<void()> cancel;
  // When the call has not returned 750 ms after the program's end began,
  // even so: the last clean-up before the process ends at once, with the
  // status the program was ending with (the call is never waited for).
  std::function<void()> beforeEnd;
};

// Runs `work` on another thread and returns once it has returned.  `work`
// must touch no widget and nothing the window's thread may change while it
// runs.
void WaitWhileRunning(const std::function<void()>& work, const WaitFeedback& feedback = {});

}  // namespace kestrune
