// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <limits>

namespace kestrune {

namespace {

// QComboBox raises `activated` for a pick from the drop-down list, but an
// editable box raises it too when the focus leaves it or Enter is pressed
// while its text equals an item.  Only the pick is the user's choice: it is
// the one path that closes the list and then activates within the same call.
class PickingComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  bool Picking() const { return picking_; }

  void hidePopup() override {
    picking_ = true;
    QComboBox::hidePopup();
    QMetaObject::invokeMethod(this, [this] { picking_ = false; }, Qt::QueuedConnection);
  }

 private:
  bool picking_ = false;
};

QComboBox* MakeWidget(QWidget* parent, ComboBox::Style style) {
  auto* box = new PickingComboBox(parent);
  if (style == ComboBox::Style::Combo) {
    box->setEditable(true);
    // Typed text stays exactly as typed: no completion from the list, no
    // new items on Enter.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
  }
  return box;
}

}  // namespace

ComboBox::ComboBox(QWidget* parent, Style style)
    : Control(MakeWidget(parent, style), MouseClicks::Own),
      box_(static_cast<QComboBox*>(Widget())),
      style_(style) {
  if (style_ == Style::Combo) {
    Watch(box_->lineEdit());
    QObject::connect(box_, &QComboBox::editTextChanged, Context(),
                     [this](const QString& text) { TextShown(text); });
  } else {
    QObject::connect(box_, &QComboBox::currentTextChanged, Context(),
                     [this](const QString& text) { TextShown(text); });
  }
  QObject::connect(box_, qOverload<int>(&QComboBox::activated), Context(), [this] {
    if (style_ == Style::List || static_cast<PickingComboBox*>(box_)->Picking()) Click();
  });
}

void ComboBox::TextShown(const QString& text) {
  if (quiet_ || text == text_) return;
  text_ = text;
  Change();
}

void ComboBox::SetText(const QString& text) {
  if (style_ == Style::List) {
    SetListIndex(box_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    return;
  }
  if (text == text_) return;
  text_ = text;
  box_->setEditText(text);  // its signal sees the new text and stays quiet
  Change();
}

// QComboBox selects the first item added to an empty list and puts it into
// an editable box; here adding and clearing items leave text and selection
// alone.
void ComboBox::AddItem(const QString& item) {
  const int selected = box_->currentIndex();
  quiet_ = true;
  box_->addItem(item);
  if (box_->currentIndex() != selected) box_->setCurrentIndex(selected);
  if (style_ == Style::Combo) box_->setEditText(text_);
  quiet_ = false;
}

void ComboBox::Clear() {
  quiet_ = true;
  box_->clear();
  if (style_ == Style::Combo) box_->setEditText(text_);
  quiet_ = false;
  if (style_ == Style::List) TextShown(QString());
}

int ComboBox::ListCount() const {
  return box_->count();
}

QString ComboBox::List(int index) const {
  if (index < 0 || index >= box_->count()) return QString();
  return box_->itemText(index);
}

int ComboBox::ListIndex() const {
  return box_->currentIndex();
}

void ComboBox::SetListIndex(int index) {
  if (index < 0 || index >= box_->count()) index = -1;
  if (index == box_->currentIndex()) return;
  box_->setCurrentIndex(index);  // raises Change through the shown text
  Click();
}

}  // namespace kestrune
