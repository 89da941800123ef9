// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelCommands.h"

#include "Form41.h"
#include "LabelLayout.h"
#include "PictureImage.h"

namespace kestrune {

using namespace Qt::StringLiterals;

LabelCommands::LabelCommands(Form41& form, Dialogs& dialogs, Printer& printer)
    : form_(form), dialogs_(dialogs), printer_(printer) {
  form_.Command10.Click = [this] { Command10_Click(); };
}

void LabelCommands::Command10_Click() {
  if (form_.wz2.isEmpty()) return;
  Dialogs& dialogs = dialogs_;
  if (dialogs.MsgBox(LabelQuestion(), MsgBoxButtons::YesNo, LabelQuestionTitle()) !=
          MsgBoxResult::Yes ||
      form_.IsUnloaded()) {
    return;
  }
  const int dy = PrintOffset(form_.y1.Text());
  const int dx = PrintOffset(form_.x1.Text());
  const QString answer = dialogs.InputBox(PositionPrompt(), PositionTitle(), PositionDefault());
  if (answer.isEmpty() || form_.IsUnloaded()) return;
  const LabelPosition position = CheckLabelPosition(answer);
  if (!position.origin) {
    if (!position.message.isEmpty()) dialogs.MsgBox(position.message, MsgBoxButtons::Ok);
    return;
  }
  const QString firstLine = LabelFirstLine(form_.wz2);
  const double x = position.origin->x + dx;
  const double y = position.origin->y + dy;

  LabelPage page;
  page.units = QSizeF(kLabelPageUnitsAcross, kLabelPageUnitsDown);
  if (const ModuleImage& picture = form_.Image1.Picture()) page.code = *picture;
  page.codeRect = QRectF(x, y, kLabelCodeSize, kLabelCodeSize);
  page.fontFamily = QString::fromUtf16(kLabelFontFamily);
  page.fontPoints = kLabelFontPoints;
  const QString lines[] = {firstLine, form_.userid, form_.username};
  for (int i = 0; i < 3; ++i) {
    if (!lines[i].isEmpty()) page.lines.push_back({lines[i], QPointF(x, y + kLabelLineOffsets[i])});
  }

  const PrintOutcome outcome = printer_.PrintLabelPage(page);
  if (!outcome.printed) {
    dialogs.MsgBox(u"二维码标签没有打印："_s + outcome.reason, MsgBoxButtons::Ok, QString(),
                   MsgBoxIcon::Exclamation);
    return;
  }
  form_.wz2 = firstLine;
  form_.SetCaption(LabelSubmittedCaption());
}

}  // namespace kestrune
