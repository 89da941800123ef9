#include "DialogListPrompts.h"

namespace kestrune {

bool DialogListPrompts::ConfirmDuplicate() {
  return dialogs_.MsgBox(QString::fromUtf8("此工单号已经有了，是否继续重复添加到列表？"),
                         MsgBoxButtons::YesNo,
                         QString::fromUtf8("是否继续加到列表")) == MsgBoxResult::Yes;
}

QString DialogListPrompts::AskDistrict(const QString& suggested) {
  return dialogs_.InputBox(QString::fromUtf8("请输入台区名称.."), QString::fromUtf8("输入台区名称"),
                           suggested);
}

}  // namespace kestrune
