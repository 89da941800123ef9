// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogListPrompts.h"

namespace kestrune {

using namespace Qt::StringLiterals;

// Puts AddToList's two questions to the user through dialogs_; any result other than Yes counts as
// a refusal and leaves the list unchanged.
bool DialogListPrompts::ConfirmDuplicate() {
  return dialogs_.MsgBox(u"此工单号已经有了，是否继续重复添加到列表？"_s, MsgBoxButtons::YesNo,
                         u"是否继续加到列表"_s) == MsgBoxResult::Yes;
}

QString DialogListPrompts::AskDistrict(const QString& suggested) {
  return dialogs_.InputBox(u"请输入台区名称.."_s, u"输入台区名称"_s, suggested);
}

}  // namespace kestrune
