// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check box with Value 0 (not ticked) or 1 (ticked).  A click by the user
// and a change of Value from code both raise Click, after the new value is
// in place.

#include <QString>

#include "Control.h"

class QCheckBox;
class QWidget;

namespace kestrune {

class CheckBox : public Control {
 public:
  CheckBox(QWidget* parent, const QString& caption);

  QString Caption() const;
  void SetCaption(const QString& caption);
  int Value() const;
  // 1 ticks, any other value unticks.
  void SetValue(int value);

 private:
  QCheckBox* box_;
};

}  // namespace kestrune
