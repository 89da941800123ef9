// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeepAbove.h"

#include <xcb/xcb.h>

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "QtCompat.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// The main window stays on top of every other window, and a window manager
// keeps a dialog above only the window it belongs to: a dialog of the board
// (an ordinary window) opened under the main window whenever that was back
// on screen, and openbox gives no keyboard to a window below the active
// one.  So each dialog stays on top itself, the newest of those windows, and
// once shown it is raised and made active whichever window was active.
class RaiseWhenShown : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = static_cast<QWidget*>(watched);
      QTimer::singleShot(0, dialog, [dialog] {
        dialog->raise();
        dialog->activateWindow();
      });
    }
    return false;
  }
};

}  // namespace

// Qt sets WM_TRANSIENT_FOR on X11 only for dialogs, tool windows and the
// like, never for an ordinary window with a transient parent; the window
// manager reads the property when it changes, so it is written here.  The
// form owns its widget, so no widget parent can stand in for this: the
// owner would delete it.
void KeepAbove(QWidget& window, QWidget& owner) {
  window.windowHandle()->setTransientParent(owner.windowHandle());
  xcb_connection_t* x11 = qtcompat::X11Connection();
  if (!x11) return;
  const auto ownerId = static_cast<xcb_window_t>(owner.winId());
  xcb_change_property(x11, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
  xcb_flush(x11);
}

void KeepInFront(QDialog& dialog) {
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  dialog.installEventFilter(new RaiseWhenShown(&dialog));
}

}  // namespace kestrune
