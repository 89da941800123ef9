// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label: a caption on an optional coloured background.

#include <QString>

#include "Control.h"

class QLabel;
class QWidget;

namespace kestrune {

class Label : public Control {
 public:
  enum class Alignment { Left, Right, Center };

  Label(QWidget* parent, const QString& caption, Alignment alignment = Alignment::Left);

  QString Caption() const;
  void SetCaption(const QString& caption);

 protected:
  void Restyled() override;

 private:
  QLabel* label_ = nullptr;
  void KeepInkInside();

  Qt::Alignment horizontal_;
};

}  // namespace kestrune
