// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one question for a label's place on the sheet, asked alike by the QR
// window's single label and by the main window's sheet of the list: the
// prompt, its default, the checks of the answer and the refusals.

#include <QString>
#include <functional>
#include <optional>

#include "Dialogs.h"
#include "LabelLayout.h"

namespace kestrune {

inline constexpr char16_t kPositionPrompt[] =
    u"是否要设置打印位置，一张A4纸可以打印6行4列共24个二维码，默认为左上角开始第1行第1列 "
    u"..如果只输入1个数字，表示这行第1列";
inline constexpr char16_t kPositionTitle[] = u"请输入两个数字表示打印的行和列";
inline constexpr char16_t kPositionDefault[] = u"11";

// Asks for the cell ("11" offered) and checks the answer (CheckLabelPosition):
// the cell (0 read as 1), or none.  An empty answer (Cancel too) stops
// silently; a refused one is shown in a message box (OK, the program's
// title) first.  `gone`, when given, tells whether the window that asks was
// unloaded under the prompt: then nothing is shown and none returned.
std::optional<LabelCell> AskLabelPosition(Dialogs& dialogs, const std::function<bool()>& gone = {});

}  // namespace kestrune
