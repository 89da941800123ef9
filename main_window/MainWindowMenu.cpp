// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowMenu.h"

#include <QCursor>

#include "Form1.h"

namespace kestrune {

using namespace Qt::StringLiterals;

MainWindowMenu::MainWindowMenu(Form1& form) : form_(form) {
  menu_.AddSection(BoardSection());
  menu_.AddSection(LabelSection());
  form_.ContextMenu = [this] { Popup(); };
  form_.Image1.ContextMenu = [this] { Popup(); };
}

MenuSection MainWindowMenu::BoardSection() {
  // "[内网]留言簿" stays hidden on the window; its entry runs its Click.
  return {{u"[内网]留言簿(&B)"_s, [this] { form_.Label3.Click(); }, {}, {}, {}},
          {u"留言簿设置(&S)..."_s, [this] { form_.EditBoardSettings(); }, {}, {}, {}}};
}

MenuSection MainWindowMenu::LabelSection() {
  return {{u"打印工单号标签(&L)..."_s, [this] { PrintListLabels(); }, {}, {}, {}},
          {u"打印校准页(&T)"_s,
           [this] { form_.LabelSheets().PrintCalibration(form_.Window()); },
           {},
           {},
           {}}};
}

// The main window is never unloaded: whatever was chosen runs.
void MainWindowMenu::Popup() {
  menu_.Popup(form_.Window(), QCursor::pos());
}

void MainWindowMenu::PrintListLabels() {
  // Working with the list, like its buttons: the window stays where it is.
  form_.Timer1.SetEnabled(false);
  form_.LabelSheets().PrintList(form_.Text1.Text(), form_.Window());
}

}  // namespace kestrune
