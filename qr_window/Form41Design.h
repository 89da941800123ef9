// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The QR window's controls with their start values.  All are hidden but
// Image1; the hidden ones hold the window's input and options, and the
// paging, printing, photo and map commands drive them.

#include <array>
#include <memory>

#include "ComboBox.h"
#include "CommandButton.h"
#include "Form.h"
#include "ImageBox.h"
#include "Label.h"
#include "LineControl.h"
#include "TextBox.h"

namespace kestrune {

using namespace Qt::StringLiterals;

// The clipboard marker: Text2's start text, meaning Text3 came from the clipboard.
inline constexpr char16_t kClipboardMarker[] = u"剪贴板→二维码";

class Form41Design : public Form {
 public:
  Form41Design();

  TextBox y1{Window()};
  TextBox x1{Window()};
  CommandButton Command10{Window(), u"打印"_s};
  CommandButton Command9{Window(), u"上页"_s};
  CommandButton Command8{Window(), u"下页"_s};
  CommandButton Command7{Window(), u"剪贴板→二维码"_s};
  CommandButton Command5{Window(), u"复制网址"_s};
  CommandButton Command6{Window(), u"●奥维地图"_s};
  // cmb1(0) version, cmb1(1) level, cmb1(2) mask, cmb1(3) text encoding.
  ComboBox& cmb1(int index) { return *cmb1_.at(index); }
  TextBox Text3{Window(), TextBox::Lines::Multi, TextBox::ScrollBars::Both};
  CommandButton Command1{Window(), u"二维码"_s};
  CommandButton Command4{Window(), u"谷歌"_s};
  CommandButton Command3{Window(), u"复制"_s};
  TextBox Text2{Window()};
  CommandButton Command2{Window(), u"..:: 载入图片 读取图片中包含的GPS信息 ::.."_s};
  TextBox Text1{Window()};
  Label Label2{Window(), u"打印XY调整"_s};
  LineControl Line1{Window(), 8040, 600, 14160, 600};
  ImageBox Image1{Window()};
  Label Label1{Window(), u"手机扫描二维码"_s};

 private:
  std::array<std::unique_ptr<ComboBox>, 4> cmb1_;
};

}  // namespace kestrune
