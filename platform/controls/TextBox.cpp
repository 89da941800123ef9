// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>
#include <limits>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Keeps one text model over two Qt widgets: a box has either line_ or area_, never both, and text_
// is the master copy. SetText pushes text_ into a visible widget at once, or marks the widget
// stale until Shown does it; typing comes back through WidgetEdited. While the widget is current,
// the selection is read from it; while it is stale, from selStart_ and selLength_. WidgetIndex and
// TextIndex translate positions between the CRLF text and the widget's one-character breaks.
QWidget* MakeWidget(QWidget* parent, TextBox::Lines lines) {
  if (lines == TextBox::Lines::Single) {
    auto* edit = new QLineEdit(parent);
    // QLineEdit otherwise cuts text at 32767 characters, and the widget would then disagree with
    // text_.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
  }
  auto* area = new QPlainTextEdit(parent);
  area->setTabChangesFocus(true);
  return area;
}

// Index in the widget's text (one character per line break) of index `at` of
// the box's text (two per CRLF).
int WidgetIndex(const QString& text, int at) {
  int index = at;
  // Takes one off for each CRLF that ends at or before `at`: in "a\r\nb", index 3 becomes 2. Index
  // 2, between CR and LF, also gives 2, past the break.
  for (int i = 0; i + 1 < at && i + 1 < text.size(); ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n') --index;
  }
  return index;
}

// Walks forward, counting a CRLF as one step in the widget but two in the text: in "a\r\nb",
// widget index 2 gives 3. A position past the end stops at the text's size.
int TextIndex(const QString& text, int widgetAt) {
  int widgetIndex = 0;
  int i = 0;
  while (i < text.size() && widgetIndex < widgetAt) {
    i += (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
    ++widgetIndex;
  }
  return i;
}

}  // namespace

TextBox::TextBox(QWidget* parent, Lines lines, ScrollBars scrollBars)
    : Control(MakeWidget(parent, lines), MouseClicks::Raise) {
  if (lines == Lines::Single) {
    line_ = static_cast<QLineEdit*>(Widget());
    QObject::connect(line_, &QLineEdit::textChanged, Context(), [this] { WidgetEdited(); });
  } else {
    area_ = static_cast<QPlainTextEdit*>(Widget());
    Watch(area_->viewport());
    area_->setVerticalScrollBarPolicy(scrollBars == ScrollBars::None ? Qt::ScrollBarAlwaysOff
                                                                     : Qt::ScrollBarAlwaysOn);
    area_->setHorizontalScrollBarPolicy(scrollBars == ScrollBars::Both ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
    area_->setLineWrapMode(scrollBars == ScrollBars::Both ? QPlainTextEdit::NoWrap
                                                          : QPlainTextEdit::WidgetWidth);
    QObject::connect(area_, &QPlainTextEdit::textChanged, Context(), [this] { WidgetEdited(); });
  }
}

void TextBox::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  selStart_ = std::min<int>(selStart_, text_.size());
  selLength_ = 0;
  if (Visible()) {
    SyncWidget();
  } else {
    widgetCurrent_ = false;
  }
  Change();
}

void TextBox::Shown() {
  if (!widgetCurrent_) SyncWidget();
}

void TextBox::SyncWidget() {
  // Filling the widget emits textChanged, which must not pass for typing: a lone LF in text_ would
  // come back as CRLF and raise a second Change.
  syncing_ = true;
  if (line_) {
    line_->setText(text_);
  } else {
    QString shown = text_;
    shown.replace(u"\r\n"_s, u"\n"_s);
    area_->setPlainText(shown);
  }
  syncing_ = false;
  widgetCurrent_ = true;
  ApplySelection();
}

void TextBox::WidgetEdited() {
  if (syncing_) return;
  QString typed;
  if (line_) {
    typed = line_->text();
  } else {
    typed = area_->toPlainText();
    typed.replace(QLatin1Char('\n'), u"\r\n"_s);
  }
  if (typed == text_) return;
  text_ = typed;
  Change();
}

int TextBox::SelStart() const {
  if (!widgetCurrent_) return selStart_;
  // selectionStart() is -1 without a selection, so the cursor position is used then.
  if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
  return TextIndex(text_, area_->textCursor().selectionStart());
}

int TextBox::SelLength() const {
  if (!widgetCurrent_) return selLength_;
  if (line_) return static_cast<int>(line_->selectedText().size());
  const QTextCursor cursor = area_->textCursor();
  return TextIndex(text_, cursor.selectionEnd()) - TextIndex(text_, cursor.selectionStart());
}

void TextBox::SetSelStart(int start) {
  selStart_ = std::clamp<int>(start, 0, text_.size());
  selLength_ = 0;
  if (widgetCurrent_) ApplySelection();
}

void TextBox::SetSelLength(int length) {
  // The user may have moved the cursor since selStart_ was stored, so the start is taken afresh
  // before the length is limited to what follows it.
  selStart_ = SelStart();
  selLength_ = std::clamp<int>(length, 0, text_.size() - selStart_);
  if (widgetCurrent_) ApplySelection();
}

void TextBox::ApplySelection() {
  if (line_) {
    line_->setSelection(selStart_, selLength_);
    return;
  }
  QTextCursor cursor = area_->textCursor();
  cursor.setPosition(WidgetIndex(text_, selStart_));
  cursor.setPosition(WidgetIndex(text_, selStart_ + selLength_), QTextCursor::KeepAnchor);
  area_->setTextCursor(cursor);
}

void TextBox::SetCentered() {
  if (line_) line_->setAlignment(Qt::AlignCenter);
}

}  // namespace kestrune
