// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button.  Click is raised by the user's click (not while disabled).

#include <QString>

#include "Control.h"

class QPushButton;
class QWidget;

namespace kestrune {

class CommandButton : public Control {
 public:
  CommandButton(QWidget* parent, const QString& caption);

  QString Caption() const;
  void SetCaption(const QString& caption);

 private:
  QPushButton* button_;
};

}  // namespace kestrune
