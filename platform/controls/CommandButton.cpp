// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandButton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Enter presses the focused button, as Space does: the users come from
// Windows, where it does.  A held key presses it once.
class EnterPushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!event->isAutoRepeat()) click();
      event->accept();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

}  // namespace

CommandButton::CommandButton(QWidget* parent, const QString& caption)
    : Control(new EnterPushButton(caption, parent), MouseClicks::Own),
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
