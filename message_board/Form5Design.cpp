// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form5Design.h"

#include "Fonts.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Fixes the board window's frame, title, layout and board font when it is built;
// CustomizeWindowHint limits the frame to the hints listed, so it has no maximize button.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

}  // namespace

Form5Design::Form5Design() : Form(kWindowFlags, 390, 450, 14610, 10020) {
  SetCaption(u"留言板 - 不登录也能发，全员可见"_s);
  Command6.Move(7320, 9480, 3375, 375);
  Command4.Move(3840, 9480, 3375, 375);
  Command5.Move(13080, 720, 1095, 495);
  Command3.Move(360, 9480, 3375, 375);
  Command2.Move(10800, 9480, 3375, 375);
  Text2.Move(360, 1320, 13815, 8055);
  Text2.SetFont(MakeFont(u"宋体"_s, 12, false));
  Command1.Move(13080, 240, 1095, 495);
  Text1.Move(360, 240, 12615, 975);
  Label1.Move(360, 9480, 10335, 375);
  Label1.SetVisible(false);
  Command7.Move(10800, 9480, 3375, 375);
  Command7.SetVisible(false);
}

}  // namespace kestrune
