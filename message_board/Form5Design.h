#pragma once
// The board window's controls with their start values: the message box and
// its two post buttons at the top, the board below, the copy and refresh
// buttons at the bottom, and the refresh timer.

#include "CommandButton.h"
#include "Form.h"
#include "TextBox.h"
#include "Timer.h"

namespace kestrune {

class Form5Design : public Form {
 public:
  Form5Design();

  CommandButton Command6{Window(), QStringLiteral("复制选中文本并转二维码")};
  Timer Timer1{60000, true};  // refresh every minute
  CommandButton Command4{Window(), QStringLiteral("复制选中文本并关闭")};
  CommandButton Command5{Window(), QStringLiteral("粘贴直发")};
  CommandButton Command3{Window(), QStringLiteral("复制选中文本")};
  CommandButton Command2{Window(), QStringLiteral("刷新")};
  TextBox Text2{Window(), TextBox::Lines::Multi, TextBox::ScrollBars::Vertical};
  CommandButton Command1{Window(), QStringLiteral("发留言")};
  TextBox Text1{Window(), TextBox::Lines::Multi, TextBox::ScrollBars::Vertical};
};

}  // namespace kestrune
