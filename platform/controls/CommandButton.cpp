// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandButton.h"

#include <QPushButton>

namespace kestrune {

using namespace Qt::StringLiterals;

CommandButton::CommandButton(QWidget* parent, const QString& caption)
    : Control(new QPushButton(caption, parent), MouseClicks::Own),
      button_(static_cast<QPushButton*>(Widget())) {
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, Context(), [this] { Click(); });
}

QString CommandButton::Caption() const {
  return button_->text();
}

// Captions show "&" as it is: no mnemonic is meant by one.
void CommandButton::SetCaption(const QString& caption) {
  QString shown = caption;
  button_->setText(shown.replace(QLatin1Char('&'), u"&&"_s));
}

}  // namespace kestrune
