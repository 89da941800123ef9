// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelPositionPrompt.h"

namespace kestrune {

std::optional<LabelCell> AskLabelPosition(Dialogs& dialogs, const std::function<bool()>& gone) {
  const QString answer =
      dialogs.InputBox(QString::fromUtf16(kPositionPrompt), QString::fromUtf16(kPositionTitle),
                       QString::fromUtf16(kPositionDefault));
  if (answer.isEmpty() || (gone && gone())) return std::nullopt;
  const LabelPosition position = CheckLabelPosition(answer);
  if (!position.origin) {
    if (!position.message.isEmpty()) dialogs.MsgBox(position.message, MsgBoxButtons::Ok);
    return std::nullopt;
  }
  return position.cell;
}

}  // namespace kestrune
