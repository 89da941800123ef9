#pragma once
// Dialogs over QMessageBox, QInputDialog and QFileDialog, with Chinese button
// texts.  Each dialog is parented to the active window so that the window
// manager keeps it above a window that stays on top.

#include "Dialogs.h"

namespace kestrune {

class QtDialogs : public Dialogs {
 public:
  MsgBoxResult MsgBox(const QString& prompt, MsgBoxButtons buttons, const QString& title) override;
  QString InputBox(const QString& prompt, const QString& title,
                   const QString& defaultText) override;
  QString SaveFileName(const QString& title, const QString& suggestedPath,
                       const QString& filter) override;
};

}  // namespace kestrune
