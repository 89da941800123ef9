// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelCommands.h"

#include "Form41.h"
#include "LabelLayout.h"
#include "LabelPositionPrompt.h"
#include "LabelSettings.h"
#include "LabelSheets.h"

namespace kestrune {

using namespace Qt::StringLiterals;

// Prints the code on show as a single label, in a dialogue that can stop at each question. The
// constructor ties Command10 to Command10_Click, which reads the form's offsets, turns the answer
// into a cell, builds a one-page document and passes it to the printer. The window can be unloaded
// while a dialog or the preview is open, so IsUnloaded is asked after each such wait before the
// form is used further.
LabelCommands::LabelCommands(Form41& form, Dialogs& dialogs, Settings& settings, Printer& printer)
    : form_(form), dialogs_(dialogs), settings_(settings), printer_(printer) {
  form_.Command10.Click = [this] { Command10_Click(); };
}

bool LabelCommands::PrinterReady() {
  const QString reason = printer_.NotReadyReason();
  if (reason.isEmpty()) return true;
  dialogs_.MsgBox(u"二维码标签没有打印："_s + reason, MsgBoxButtons::Ok, QString(),
                  MsgBoxIcon::Exclamation);
  return false;
}

void LabelCommands::Command10_Click() {
  if (form_.wz2.isEmpty()) return;
  Dialogs& dialogs = dialogs_;
  if (!PrinterReady()) return;
  if (dialogs.MsgBox(
          u"您要在A4纸左上角打上奥维导航的坐标位置网页地址二维码吗？手机浏览器或微信扫描后在网页打开显示卫星地图及用户位置点.."_s,
          MsgBoxButtons::YesNo, u"是否打印二维码"_s) != MsgBoxResult::Yes ||
      form_.IsUnloaded()) {
    return;
  }
  const int dy = PrintOffset(form_.y1.Text());
  const int dx = PrintOffset(form_.x1.Text());
  const std::optional<LabelCell> cell =
      AskLabelPosition(dialogs, [this] { return form_.IsUnloaded(); });
  if (!cell) return;
  const QString firstLine = LabelFirstLine(form_.wz2);
  const LabelSettings label = ReadLabelSettings(settings_);
  LabelDocument document = NewLabelDocument(label.frame);
  const QString lines[] = {firstLine, form_.userid, form_.username};
  AddLabel(document.pages.emplace_back(), form_.Image1.Picture(),
           QPointF(CellX(cell->column) + dx, CellY(cell->row) + dy), cell->column, lines);

  const PrintOutcome outcome = printer_.PrintLabels(document, {label.preview, form_.Window()});
  if (outcome.cancelled || form_.IsUnloaded()) return;
  if (!outcome.printed) {
    dialogs.MsgBox(u"二维码标签没有打印："_s + outcome.reason, MsgBoxButtons::Ok, QString(),
                   MsgBoxIcon::Exclamation);
    return;
  }
  form_.wz2 = firstLine;
  form_.SetCaption(u"打印任务已提交到默认打印机！"_s);
}

}  // namespace kestrune
