// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's controls with their start values: the keypad, the
// number box, the list, the option boxes, the buttons, the hover strip and
// the two timers.

#include <array>
#include <memory>

#include "CheckBox.h"
#include "ComboBox.h"
#include "CommandButton.h"
#include "Form.h"
#include "ImageBox.h"
#include "Label.h"
#include "TextBox.h"
#include "Timer.h"

namespace kestrune {

using namespace Qt::StringLiterals;

class Form1Design : public Form {
 public:
  Form1Design();

  // Under the others: the strip that stays on screen when docked.
  ImageBox Image1{Window()};
  Label Label1{Window(), u"Tessaly"_s, Label::Alignment::Right};
  ComboBox Combo1{Window(), ComboBox::Style::Combo};
  CommandButton Command7{Window(), u"DEL"_s};
  CommandButton Command1{Window(), u"←"_s};
  // The digit keys "0" .. "9".
  CommandButton& Command2(int index) { return *command2_.at(index); }
  CheckBox Check4{Window(), u"添加时输入台区名"_s};
  CommandButton Command3{Window(), u"添加到列表↓"_s};
  Label Label2{Window(), u"0"_s, Label::Alignment::Right};
  TextBox Text1{Window(), TextBox::Lines::Multi, TextBox::ScrollBars::Vertical};
  CheckBox Check2{Window(), u"每个工单号前面加横杠 - "_s};
  CheckBox Check1{Window(), u"改单列并在最左边加文字“工作单号”"_s};
  CheckBox Check3{Window(), u"转换二维码可以扫进手机相关APP"_s};
  CommandButton Command4{Window(), u"复制列表到剪贴板"_s};
  CommandButton Command6{Window(), u"剪贴板数据显示为二维码"_s};
  CommandButton Command5{Window(), u"退出软件"_s};
  Label Label3{Window(), u"[内网]留言簿"_s};
  Timer Timer1{10000, true};   // auto-dock, fires once
  Timer Timer2{60000, false};  // closes the QR window

 private:
  std::array<std::unique_ptr<CommandButton>, 10> command2_;
};

}  // namespace kestrune
