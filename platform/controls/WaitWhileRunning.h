// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a slow call (a database round trip) on a thread of its own while the
// window's thread waits in an event loop, so windows repaint and take input
// meanwhile.  The loop counts as an open dialog (ModalScope): a window
// unloaded while it runs lives on until the call has returned, and the
// caller checks whether it was unloaded before touching it again.  The wait
// cursor shows for the call's duration.

#include <functional>

namespace kestrune {

// Runs `work` on another thread and returns once it has returned.  `work`
// must touch no widget and nothing the window's thread may change while it
// runs.
void WaitWhileRunning(const std::function<void()>& work);

}  // namespace kestrune
