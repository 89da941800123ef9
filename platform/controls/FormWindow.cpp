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

void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (!form_.ContextMenu) {
    event->ignore();
    return;
  }
  event->accept();
  form_.ContextMenu();
}

}  // namespace kestrune
