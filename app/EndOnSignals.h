// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, `timeout`, Ctrl+C in the terminal)
// end the run the way the exit button does: the event loop returns, and
// main() and the program's own objects clean up after themselves (the
// board's private data source goes with them).  The handler only writes the
// signal's number into a pipe; the loop reads it.

namespace kestrune {

// Call once, with the QCoreApplication made and before its loop runs.  The
// loop then ends with status 128 + the signal's number, as a shell reports
// a program the signal ended.  A second signal of the same kind ends the
// program at once, as it would have without this.
void EndLoopOnSignals();

}  // namespace kestrune
