// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs over QMessageBox, QInputDialog and QFileDialog, with Chinese button
// texts.  Each dialog belongs to the active window, and stands above every
// window of the program, the always-on-top main window included.

#include "Dialogs.h"

namespace kestrune {

class QtDialogs : public Dialogs {
 public:
  MsgBoxResult MsgBox(const QString& prompt, MsgBoxButtons buttons, const QString& title,
                      MsgBoxIcon icon) override;
  QString InputBox(const QString& prompt, const QString& title,
                   const QString& defaultText) override;
  bool InputFields(const QString& title, const QString& prompt,
                   std::vector<InputField>& fields) override;
  QString SaveFileName(const QString& title, const QString& suggestedPath,
                       const QString& filter) override;
};

}  // namespace kestrune
