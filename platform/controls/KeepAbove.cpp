// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeepAbove.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace kestrune {

using namespace Qt::StringLiterals;

// Qt sets WM_TRANSIENT_FOR on X11 only for dialogs, tool windows and the
// like, never for an ordinary window with a transient parent; the window
// manager reads the property when it changes, so it is written here.  The
// form owns its widget, so no widget parent can stand in for this: the
// owner would delete it.
void KeepAbove(QWidget& window, QWidget& owner) {
  window.windowHandle()->setTransientParent(owner.windowHandle());
  if (QGuiApplication::platformName() != u"xcb"_s) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  const auto ownerId = static_cast<xcb_window_t>(owner.winId());
  xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                      static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                      XCB_ATOM_WINDOW, 32, 1, &ownerId);
  xcb_flush(x11->connection());
}

}  // namespace kestrune
