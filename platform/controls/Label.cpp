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
  KeepInkInside();
}

// Text sits at the top of its label.  A font whose line is taller than the
// label (the CJK fallbacks have generous line spacing) sits at the bottom
// instead, so that what is cut off is the empty space above the letters and
// not their descenders.
void Label::Restyled() {
  if (!label_) return;
  const bool fits = QFontMetrics(label_->font()).height() <= label_->height();
  label_->setAlignment(horizontal_ | (fits ? Qt::AlignTop : Qt::AlignBottom));
  KeepInkInside();
}

// Text set against the right edge ends at its last advance, but a glyph's
// ink may reach past that (the digits of the count did, by a pixel): the
// label keeps that much room, and one pixel more, at its right.
void Label::KeepInkInside() {
  if (!(horizontal_ & Qt::AlignRight)) return;
  const QString text = label_->text();
  const int overhang = text.isEmpty() ? 0 : -QFontMetrics(label_->font()).rightBearing(text.back());
  label_->setIndent(std::max(0, overhang) + 1);
}

QString Label::Caption() const {
  return label_->text();
}

void Label::SetCaption(const QString& caption) {
  label_->setText(caption);
  KeepInkInside();
}

}  // namespace kestrune
