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
    menu.addSeparator();
    QAction* labels = menu.addAction(u"打印工单号标签(&L)..."_s);
    QAction* calibration = menu.addAction(u"打印校准页(&T)"_s);
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == board) run = [this] { form_.Label3.Click(); };
    if (chosen == settings) run = [this] { form_.EditBoardSettings(); };
    if (chosen == labels) run = [this] { PrintListLabels(); };
    if (chosen == calibration)
      run = [this] { form_.LabelSheets().PrintCalibration(form_.Window()); };
  }
  if (run) run();
}

void MainWindowMenu::PrintListLabels() {
  // Working with the list, like its buttons: the window stays where it is.
  form_.Timer1.SetEnabled(false);
  form_.LabelSheets().PrintList(form_.Text1.Text(), form_.Window());
}

}  // namespace kestrune
