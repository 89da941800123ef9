// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1Design.h"

#include <QWidget>
#include <initializer_list>
#include <iterator>

#include "Fonts.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Minimising docks the window (window managers minimise only a window that
// offers it, and docking minimises it behind its strip).
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kLightGrey = 0x00E0E0E0;

QFont Song(double points) {
  return MakeFont(u"宋体"_s, points, true);
}

}  // namespace

Form1Design::Form1Design() : Form(kWindowFlags, 930, 975, 11310, 7200) {
  SetCaption(u"Kestrune - 切换为ALT+TAB 或者 CTRL+ESC       - Design by Harrowmede"_s);
  // The face and size of the controls that name no font of their own.
  Window()->setFont(MakeFont(u"宋体"_s, 9, false));

  Image1.Move(0, 0, 2535, 7215);
  Image1.Widget()->lower();

  Label1.Move(6960, 240, 3855, 495);
  Label1.SetFont(Song(21.75));
  Label1.SetForeColor(0x00C000C0);
  Label1.SetBackColor(kBlack);

  Combo1.Move(5400, 960, 5295, 555);
  Combo1.SetText(u"0308001000032"_s);
  Combo1.AddItem(u"0308001000032"_s);
  Combo1.SetFont(Song(21.75));
  Combo1.SetBackColor(kLightGrey);
  Combo1.SetForeColor(0x000000FF);

  Command7.Move(3600, 1800, 495, 495);
  Command1.Move(4200, 1800, 495, 495);
  Command1.SetFont(Song(12));
  for (int i = 0; i < 10; ++i) {
    command2_[i] = std::make_unique<CommandButton>(Window(), QString::number(i));
    command2_[i]->Move(4800 + 600 * i, 1800, 495, 495);
    command2_[i]->SetFont(Song(12));
  }

  Check4.Move(5400, 2400, 3615, 255);
  Check4.SetValue(1);
  Command3.Move(5400, 2760, 3615, 495);

  Label2.Move(9360, 3000, 1335, 255);
  Label2.SetForeColor(0x00FF00FF);
  Label2.SetBackColor(kBlack);

  Text1.Move(5400, 3360, 5295, 1815);
  Text1.SetFont(Song(15.75));
  Text1.SetBackColor(kLightGrey);
  Text1.SetForeColor(0x00008000);

  Check2.Move(5400, 5280, 3615, 255);
  Check2.SetValue(1);
  Check1.Move(5400, 5520, 3615, 255);
  Check1.SetValue(1);
  Check3.Move(5400, 5760, 3615, 255);
  Check3.SetValue(0);

  Command4.Move(5400, 6120, 3615, 495);
  Command6.Move(5400, 6720, 2295, 375);
  Command5.Move(7800, 6720, 1215, 375);

  // Tab goes the way a worker does: the number, the keypad, the add, the
  // list, the options, then the copy, the hand-off and the exit.
  const std::initializer_list<Control*> tabOrder = {
      &Combo1,      &Command2(0), &Command2(1), &Command2(2), &Command2(3), &Command2(4),
      &Command2(5), &Command2(6), &Command2(7), &Command2(8), &Command2(9), &Command7,
      &Command1,    &Check4,      &Command3,    &Text1,       &Check2,      &Check1,
      &Check3,      &Command4,    &Command6,    &Command5};
  for (auto it = tabOrder.begin(); std::next(it) != tabOrder.end(); ++it) {
    QWidget::setTabOrder((*it)->Widget(), (*std::next(it))->Widget());
  }

  Label3.Move(9600, 6840, 1215, 255);
  Label3.SetForeColor(0x00FF80FF);
  Label3.SetBackColor(kBlack);
  Label3.SetVisible(false);
}

}  // namespace kestrune
