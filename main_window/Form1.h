// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the work-order list, its placement, and the hand-off of
// the clipboard to the QR window.
//
// Data flow: the keypad and typing change Combo1 (its Change recolours it);
// the add button hands Text1, Combo1, gongb and gdtxt to AddToList and
// writes back what it returns (Text1's Change recounts Label2); the copy
// button puts ExportList's text on the clipboard and, with Check3 ticked,
// runs the hand-off, which writes the clipboard's text into Form41's Text3
// (the QR window generates inside that write), shows Form41, starts Timer2
// and docks this window.  Top < 0 means docked; Image1 (or the corner
// strip standing in for it under a window manager) brings it back.  The
// board label, reached through MainWindowMenu, shows Form5, which uses this
// window's hand-off and docking through BoardHost.  The menu also prints
// Text1's entries as a sheet of QR labels (LabelSheetCommands).

#include <QString>

#include "BoardHost.h"
#include "BoardSettings.h"
#include "DialogListPrompts.h"
#include "DockCornerStrip.h"
#include "Form1Design.h"
#include "Form41.h"
#include "Form5.h"
#include "FormSlot.h"
#include "LabelSheetCommands.h"
#include "MainWindowMenu.h"
#include "Platform.h"
#include "QrHandOff.h"

namespace kestrune {

class Form1 : public Form1Design, public QrHandOff, public BoardHost {
 public:
  // The whole bundle: besides the dialogs, clipboard, beeper and program
  // folder it uses itself, it hands the QR window, the board and the board's
  // settings the services each of them uses.  Keeps a share of each.
  explicit Form1(const Platform& platform);

  // The district offered next, and the header word of the single-line layout.
  QString gongb;
  QString gdtxt;

  // Width 100, Height 1000, Left 0, Top -850: a strip at the top left.
  void DockMainWindow() override;
  // Top 520, Width 11550, Height 7770; Left stays.
  void RestoreMainWindow();

  // The hand-off without the docking: Text3 of the QR window (loading it),
  // show it, start Timer2.  The clipboard command and the board use it.
  void ShowInQrWindow(const QString& text) override;
  int MainWindowTop() const override { return Top(); }

  // The stand-in for the docked window's strip at the screen's corner.
  const DockCornerStrip& CornerStrip() const { return cornerStrip_; }

  // The QR window; referring to it through Get() loads it.
  FormSlot<Form41>& QrWindow() { return form41_; }

  // The message board window; referring to it through Get() loads it.
  FormSlot<Form5>& MessageBoard() { return form5_; }
  // The window's right-click menu.
  const MainWindowMenu& Menu() const { return menu_; }
  // The board's settings dialog "留言簿设置"; true on OK.
  bool EditBoardSettings() { return boardSettings_.Edit(); }

  // The list's entries as a sheet of QR labels, and the calibration page.
  LabelSheetCommands& LabelSheets() { return labelSheets_; }

 protected:
  void Form_Unload(bool& cancel) override;

 private:
  void StopAutoDock() { Timer1.SetEnabled(false); }
  void Combo1_Change();
  void Command3_Click();
  void Check1_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  void Image1_MouseMove();
  void Label3_Click();

  Platform platform_;
  DialogListPrompts prompts_;
  DockCornerStrip cornerStrip_;
  FormSlot<Form41> form41_;
  BoardSettings boardSettings_;
  FormSlot<Form5> form5_;
  LabelSheetCommands labelSheets_;
  MainWindowMenu menu_;
};

}  // namespace kestrune
