// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list's questions to the user, asked through the platform's dialogs.

#include "Dialogs.h"
#include "WorkOrderList.h"

namespace kestrune {

class DialogListPrompts : public ListPrompts {
 public:
  explicit DialogListPrompts(Dialogs& dialogs) : dialogs_(dialogs) {}

  bool ConfirmDuplicate() override;
  QString AskDistrict(const QString& suggested) override;

 private:
  Dialogs& dialogs_;
};

}  // namespace kestrune
