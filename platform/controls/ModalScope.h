// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the nested event loops of open dialogs and menus.  A window can be
// unloaded while one of them is open (its own timer, another window's
// timer); its controls must then live on until every such loop has
// returned, or the dialog would be freed under its own event loop and the
// handler that opened it would return into a destroyed window.

#include <QObject>
#include <functional>

namespace kestrune {

class ModalScope {
 public:
  // Marks one dialog or menu as open for the lifetime of the object.
  ModalScope();
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

  // How many dialogs and menus are open now, one inside the other.
  static int OpenCount();
  // Runs `action` from the event loop once no dialog or menu is open (at
  // once queued when none is).  Dropped if `context` is destroyed first.
  static void WhenNoneOpen(QObject* context, std::function<void()> action);
};

}  // namespace kestrune
