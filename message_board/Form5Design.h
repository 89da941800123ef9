// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board window's controls with their start values: the message box and
// its two post buttons at the top, the board below, the copy and refresh
// buttons at the bottom, and the refresh timer; the line and the button of
// a long wait, hidden until one comes.

#include "CommandButton.h"
#include "Form.h"
#include "Label.h"
#include "TextBox.h"
#include "Timer.h"

namespace kestrune {

using namespace Qt::StringLiterals;

class Form5Design : public Form {
 public:
  Form5Design();

  CommandButton Command6{Window(), u"复制选中文本并转二维码"_s};
  Timer Timer1{60000, true};  // refresh every minute
  CommandButton Command4{Window(), u"复制选中文本并关闭"_s};
  CommandButton Command5{Window(), u"粘贴直发"_s};
  CommandButton Command3{Window(), u"复制选中文本"_s};
  CommandButton Command2{Window(), u"刷新"_s};
  TextBox Text2{Window(), TextBox::Lines::Multi, TextBox::ScrollBars::Vertical};
  CommandButton Command1{Window(), u"发留言"_s};
  TextBox Text1{Window(), TextBox::Lines::Multi, TextBox::ScrollBars::Vertical};
  // Shown in place of the bottom row while a database call has waited
  // longer than a second: what it waits for, and the button that ends it.
  Label Label1{Window(), QString()};
  CommandButton Command7{Window(), u"取消等待"_s};
};

}  // namespace kestrune
