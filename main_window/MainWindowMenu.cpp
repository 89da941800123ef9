// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowMenu.h"

#include <QCursor>
#include <QMenu>

#include "Form1.h"
#include "ModalScope.h"

namespace kestrune {

using namespace Qt::StringLiterals;

MainWindowMenu::MainWindowMenu(Form1& form) : form_(form) {
  form_.ContextMenu = [this] { Popup(); };
  form_.Image1.ContextMenu = [this] { Popup(); };
}

void MainWindowMenu::Popup() {
  std::function<void()> run;
  {
    ModalScope scope;
    QMenu menu(form_.Window());
    // "[内网]留言簿" stays hidden on the window; this runs its Click.
    QAction* board = menu.addAction(u"[内网]留言簿(&B)"_s);
    QAction* settings = menu.addAction(u"留言簿设置(&S)..."_s);
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == board) run = [this] { form_.Label3.Click(); };
    if (chosen == settings) run = [this] { form_.EditBoardSettings(); };
  }
  if (run) run();
}

}  // namespace kestrune
