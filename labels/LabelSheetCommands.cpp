// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelSheetCommands.h"

#include "LabelLayout.h"
#include "LabelPositionPrompt.h"
#include "LabelSettings.h"
#include "LabelSheets.h"

namespace kestrune {

using namespace Qt::StringLiterals;

LabelSheetCommands::LabelSheetCommands(Dialogs& dialogs, Settings& settings, Printer& printer)
    : dialogs_(dialogs), settings_(settings), printer_(printer) {}

void LabelSheetCommands::PrintList(const QString& list, QWidget* owner) {
  const QStringList entries = LabelEntries(list);
  if (entries.isEmpty()) return;
  const QString failed = u"工单号标签没有打印："_s;
  // Said before the cell is asked: an answer for nothing is no use.
  if (const QString reason = printer_.NotReadyReason(); !reason.isEmpty()) {
    dialogs_.MsgBox(failed + reason, MsgBoxButtons::Ok, QString(), MsgBoxIcon::Exclamation);
    return;
  }
  const std::optional<LabelCell> cell = AskLabelPosition(dialogs_);
  if (!cell) return;
  const LabelSettings label = ReadLabelSettings(settings_);
  std::vector<int> withoutCode;
  const LabelDocument sheets =
      ListLabelSheets(entries, CellIndex(*cell), PrintOffset(label.offsetX),
                      PrintOffset(label.offsetY), label.frame, &withoutCode);
  if (!Print(sheets, label.preview, owner, failed) || withoutCode.empty()) return;
  // Printed, but some labels have their text alone: say which, once.
  const std::vector<int> lineNumbers = LabelEntryLines(list);
  std::vector<int> lines;
  QStringList texts;
  for (int n : withoutCode) {
    lines.push_back(lineNumbers[n]);
    texts.push_back(entries[n]);
  }
  dialogs_.MsgBox(UncodedEntriesMessage(lines, texts), MsgBoxButtons::Ok, QString(),
                  MsgBoxIcon::Exclamation);
}

void LabelSheetCommands::PrintCalibration(QWidget* owner) {
  const LabelSettings label = ReadLabelSettings(settings_);
  Print(CalibrationPage(PrintOffset(label.offsetX), PrintOffset(label.offsetY), label.frame),
        label.preview, owner, u"校准页没有打印："_s);
}

bool LabelSheetCommands::Print(const LabelDocument& document, bool preview, QWidget* owner,
                               const QString& failed) {
  const PrintOutcome outcome = printer_.PrintLabels(document, {preview, owner});
  if (!outcome.printed && !outcome.cancelled) {
    dialogs_.MsgBox(failed + outcome.reason, MsgBoxButtons::Ok, QString(), MsgBoxIcon::Exclamation);
  }
  return outcome.printed;
}

}  // namespace kestrune
