// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>

#include "Form.h"
#include "KeyCodes.h"

namespace kestrune {

FormWindow::FormWindow(Form& form, Qt::WindowFlags flags) : QWidget(nullptr, flags), form_(form) {
  setFocusPolicy(Qt::StrongFocus);
}

// The close box, Alt+F4 and the window manager all come here; the form
// decides, and the widget itself never closes.
void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  form_.CloseRequested();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  form_.Form_Resize();
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  form_.Form_KeyDown(KeyCodeOf(event->key()), ShiftStateOf(event->modifiers()));
}

// Some window managers (openbox among them) offer minimise and maximise on
// every window, whatever buttons it asked for.  A window without those
// buttons is never left minimised (the QR window has no strip to come back
// by) or maximised (it would cover the screen).  A docking window's
// minimise is its presence's business: it docks.
void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // A docking window minimised is docked: its presence decides.
  if (form_.presence_) {
    form_.WindowChanged();
    return;
  }
  Qt::WindowStates refused;
  if (!windowFlags().testFlag(Qt::WindowMinimizeButtonHint) && !form_.minimiseAllowed_) {
    refused |= Qt::WindowMinimized;
  }
  if (!windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) {
    refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
  }
  if (!(windowState() & refused)) return;
  // Changed back from the event loop: a state set inside its own change
  // event is not passed on to the window manager.
  QMetaObject::invokeMethod(
      this,
      [this, refused] {
        setWindowState(windowState() & ~refused);
        // A window the window manager iconified comes back only when mapped anew.
        if (isVisible()) {
          show();
          raise();
        }
      },
      Qt::QueuedConnection);
}

// The first paint after a map comes once the window manager has framed and
// shown the window.
void FormWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  form_.WindowChanged();
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  form_.WindowChanged();
}

void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (!form_.ContextMenu) {
    event->ignore();
    return;
  }
  event->accept();
  form_.ContextMenu();
}

}  // namespace kestrune
