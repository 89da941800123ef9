// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A combo box: either an editable box with a drop-down list (Style::Combo)
// or a drop-down list without free typing (Style::List).
//
// Text is the control's own, as in TextBox: SetText, typing and a choice
// from the list raise Change once, and only on a real change.  A choice from
// the list, or setting ListIndex, raises Click.

#include <QString>
#include <QStringList>

#include "Control.h"

class QComboBox;
class QWidget;

namespace kestrune {

class ComboBox : public Control {
 public:
  enum class Style { Combo, List };

  ComboBox(QWidget* parent, Style style);

  // The edit text of a Combo; the selected item of a List ("" for none).
  const QString& Text() const { return text_; }
  // Sets the edit text of a Combo; selects the first item equal to `text`
  // in a List, or clears the selection when there is none.
  void SetText(const QString& text);

  void AddItem(const QString& item);
  void Clear();
  int ListCount() const;
  QString List(int index) const;  // "" outside 0 .. ListCount() - 1
  // The selected item, -1 for none.
  int ListIndex() const;
  // Selects item `index`; -1 (or any index outside the list) clears the selection.
  void SetListIndex(int index);

  Event<> Change;

 private:
  void TextShown(const QString& text);

  QComboBox* box_;
  Style style_;
  QString text_;
  bool quiet_ = false;
};

}  // namespace kestrune
