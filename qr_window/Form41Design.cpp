// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form41Design.h"

#include <QWidget>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Always on top, as the main window is: a window manager keeps a window
// above the one it is transient for only within the same layer, and mutter
// and KWin put the main window, mapped anew when it comes back from the
// dock, above every ordinary window.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

}  // namespace

Form41Design::Form41Design() : Form(kWindowFlags, 1470, 1245, 7020, 6825) {
  SetCaption(u"工单号文字转二维码 -  码如果很大很复杂，请全屏再扫"_s);
  // No minimise button of its own, as designed; but the one openbox shows
  // on every window minimises it, and the next hand-off brings it back.
  AllowMinimise();
  SetBackColor(kWhite);

  y1.Move(11400, 2640, 180, 270);
  y1.SetText("5");
  x1.Move(11160, 2640, 180, 270);
  x1.SetText("0");
  Command10.Move(12960, 120, 1215, 315);
  Command9.Move(1560, 0, 735, 345);
  Command9.SetEnabled(false);
  Command8.Move(2280, 0, 735, 345);
  Command8.SetEnabled(false);
  Command7.Move(120, 0, 1455, 345);
  Command5.Move(12120, 2640, 1095, 345);
  Command6.Move(9120, 600, 1215, 345);
  Command6.SetEnabled(false);

  const struct {
    int left, width;
    const char* tip;
  } lists[] = {{5400, 1095, "Version"},
               {6600, 1095, "Error correction level"},
               {7800, 1095, "Mask type"},
               {9000, 975, "Text encoding"}};
  for (int i = 0; i < 4; ++i) {
    cmb1_[i] = std::make_unique<ComboBox>(Window(), ComboBox::Style::List);
    cmb1_[i]->Move(lists[i].left, 2640, lists[i].width, 300);
    cmb1_[i]->SetToolTipText(QString::fromLatin1(lists[i].tip));
  }

  Text3.Move(5400, 960, 6135, 405);
  Command1.Move(3840, 120, 1185, 315);
  Command4.Move(13200, 2640, 825, 345);
  Command3.Move(3000, 0, 825, 345);
  Text2.Move(5040, 120, 2775, 375);
  Text2.SetCentered();
  Text2.SetText(QString::fromUtf16(kClipboardMarker));
  Command2.Move(-5160, 120, 5505, 315);
  Text1.Move(-4320, 120, 4770, 270);
  Label2.Move(10200, 2685, 1095, 255);
  Label2.SetBackColor(kWhite);
  Image1.Move(120, 120, 975, 975);
  Label1.Move(6720, 3000, 3975, 255);
  Label1.SetBackColor(kWhite);

  for (Control* control : std::initializer_list<Control*>{
           &y1,      &x1,       &Command10, &Command9, &Command8, &Command7, &Command5, &Command6,
           &cmb1(0), &cmb1(1),  &cmb1(2),   &Text3,    &cmb1(3),  &Command1, &Command4, &Command3,
           &Text2,   &Command2, &Text1,     &Label2,   &Line1,    &Label1}) {
    control->SetVisible(false);
  }
  // The picture box reaches past the window's edges; the scanning hint is
  // placed beside or under the code by the window (Form41::PlaceHint), so
  // it lies above the box and never over the code or its quiet zone.
  Image1.Widget()->raise();
  Label1.Widget()->raise();
}

}  // namespace kestrune
