// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches the rule that every nested event loop (dialog, menu, a wait for a
// service) runs inside a ModalScope.  A loop that runs outside one lets a
// window unloaded meanwhile be freed under it (FormSlot frees a window once
// no scope is open), and the code that started the loop then returns into a
// destroyed window.  Loops nested inside a scope's loop (a dialog's own
// question box) are safe: nothing is freed before the last scope closes.
// The check looks at each event the application dispatches and reports it
// when the thread's loop depth exceeds the outer loops while no scope is
// open.

#include <QObject>
#include <functional>
#include <memory>

namespace kestrune {

class NestedLoopCheck : public QObject {
 public:
  // Called for each event handled in a nested loop outside every scope,
  // with the loop's depth.
  using Report = std::function<void(int depth)>;

  // Watches the application's thread from now until destroyed; while it
  // lives, a check made earlier stands aside (a test of the check itself
  // runs the loops the program's own check would report).
  // `outerLoops`: the loops that are nobody's nested loop, 1 for the
  // program's main loop (QApplication::exec), 0 where events are only
  // processed by hand (tests).  Needs a QCoreApplication.
  NestedLoopCheck(int outerLoops, Report report);
  ~NestedLoopCheck() override;

  // The report of builds with assertions: ends the program with a message.
  static void Fatal(int depth);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NestedLoopCheck* earlier_;
  int outerLoops_;
  Report report_;
};

// Builds with assertions (no NDEBUG) watch the program's nested loops for
// as long as the returned object lives and end the program at the first
// loop outside a scope; other builds return nothing.
std::unique_ptr<NestedLoopCheck> AssertNestedLoopsScoped();

}  // namespace kestrune
