// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Label sheets for the main window's menu: every entry of the work-order
// list as a QR label, in one job from a cell the user names, and the
// calibration page that shows where the cells print with the offsets set.

#include <QString>

#include "Dialogs.h"
#include "Printer.h"
#include "Settings.h"

class QWidget;

namespace kestrune {

class LabelSheetCommands {
 public:
  // The services outlive this.
  LabelSheetCommands(Dialogs& dialogs, Settings& settings, Printer& printer);

  // "打印工单号标签...": with entries in `list`, asks for the starting cell
  // (the label command's prompt and checks) and prints a label for each
  // entry, its code and its text, filling the sheets from that cell.  An
  // empty list asks nothing, and without a default printer nothing is asked
  // but that is said.  A refused print says why in one message; entries
  // too long for any code print their text alone, and one message after
  // the job names them by line.
  void PrintList(const QString& list, QWidget* owner);

  // "打印校准页": the 24 cells' outlines with their numbers, once.
  void PrintCalibration(QWidget* owner);

 private:
  // True when printed; a failure says why in one message.
  bool Print(const LabelDocument& document, bool preview, QWidget* owner, const QString& failed);

  Dialogs& dialogs_;
  Settings& settings_;
  Printer& printer_;
};

}  // namespace kestrune
