// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckBox.h"

#include <QCheckBox>

namespace kestrune {

// Funnels both ways a tick can change into Click: the user's through Qt's clicked signal, the
// code's through SetValue.
CheckBox::CheckBox(QWidget* parent, const QString& caption)
    : Control(new QCheckBox(caption, parent), MouseClicks::Own),
      box_(static_cast<QCheckBox*>(Widget())) {
  QObject::connect(box_, &QCheckBox::clicked, Context(), [this] { Click(); });
}

QString CheckBox::Caption() const {
  return box_->text();
}

void CheckBox::SetCaption(const QString& caption) {
  box_->setText(caption);
}

int CheckBox::Value() const {
  return box_->isChecked() ? 1 : 0;
}

void CheckBox::SetValue(int value) {
  const bool ticked = value == 1;
  // Setting the state already shown raises no Click: SetValue(2) on an unticked box gives false ==
  // false and ends here.
  if (ticked == box_->isChecked()) return;
  box_->setChecked(ticked);  // QCheckBox::clicked is for the user only
  Click();
}

}  // namespace kestrune
