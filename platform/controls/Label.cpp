// SPDX-License-Identifier: GPL-3.0-or-later
#include "Label.h"

#include <QFontMetrics>
#include <QLabel>

namespace kestrune {

namespace {

Qt::Alignment QtAlignment(Label::Alignment alignment) {
  switch (alignment) {
    case Label::Alignment::Right:
      return Qt::AlignRight;
    case Label::Alignment::Center:
      return Qt::AlignHCenter;
    case Label::Alignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

Label::Label(QWidget* parent, const QString& caption, Alignment alignment)
    : Control(new QLabel(parent), MouseClicks::Raise),
      label_(static_cast<QLabel*>(Widget())),
      horizontal_(QtAlignment(alignment)) {
  label_->setTextFormat(Qt::PlainText);
  Restyled();
  label_->setWordWrap(true);
  label_->setText(caption);
}

// Text sits at the top of its label.  A font whose line is taller than the
// label (the CJK fallbacks have generous line spacing) sits at the bottom
// instead, so that what is cut off is the empty space above the letters and
// not their descenders.
void Label::Restyled() {
  if (!label_) return;
  const bool fits = QFontMetrics(label_->font()).height() <= label_->height();
  label_->setAlignment(horizontal_ | (fits ? Qt::AlignTop : Qt::AlignBottom));
}

QString Label::Caption() const {
  return label_->text();
}

void Label::SetCaption(const QString& caption) {
  label_->setText(caption);
}

}  // namespace kestrune
