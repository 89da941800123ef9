#include "CommandButton.h"

#include <QPushButton>

namespace kestrune {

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
  button_->setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
}

}  // namespace kestrune
