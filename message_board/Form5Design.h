// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board window's controls with their start values: the message box and
// its two post buttons at the top, the board below, the copy and refresh
// buttons at the bottom, and the refresh timer.

#include "CommandButton.h"
#include "Form.h"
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
};

}  // namespace kestrune
