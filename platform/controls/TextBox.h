// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text box, single-line or multi-line.  The text is the control's own:
// SetText raises Change before it returns, and only when the text really
// changes; typing raises Change the same way.  A multi-line box holds its
// line breaks as CRLF whatever the widget shows.  A hidden box does not copy
// its text into the widget until it is shown, so a long text set into a
// hidden box costs nothing on screen.

#include <QString>

#include "Control.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kestrune {

class TextBox : public Control {
 public:
  enum class Lines { Single, Multi };
  enum class ScrollBars { None, Vertical, Both };

  explicit TextBox(QWidget* parent, Lines lines = Lines::Single,
                   ScrollBars scrollBars = ScrollBars::None);

  const QString& Text() const { return text_; }
  void SetText(const QString& text);

  // Selection in characters of Text() (a CRLF counts as two).
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int start);
  void SetSelLength(int length);
  // The selected part of Text(); "" when nothing is selected.
  QString SelText() const { return text_.mid(SelStart(), SelLength()); }

  void SetCentered();

  Event<> Change;

 protected:
  void Shown() override;

 private:
  void SyncWidget();
  void WidgetEdited();
  void ApplySelection();

  QLineEdit* line_ = nullptr;
  QPlainTextEdit* area_ = nullptr;
  QString text_;
  bool widgetCurrent_ = true;
  bool syncing_ = false;
  int selStart_ = 0;
  int selLength_ = 0;
};

}  // namespace kestrune
