// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "KeepAbove.h"
#include "ModalScope.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

QString TitleOrProgram(const QString& title) {
  return title.isEmpty() ? QString::fromUtf8(kProgramTitle) : title;
}

// Every dialog is a child of the window it belongs to, so the window
// manager keeps it above that window (which may stay on top), and so an
// unload of that window cancels it.  The scope keeps every window alive
// until the dialog's event loop has returned.
//
// That window is the active one; but right after one dialog of a command
// closes, no window is active for a moment, and a second dialog without an
// owner would open behind the always-on-top windows, where nobody sees it.
// It then belongs to the window of the dialog before it, or failing that to
// a shown window of the program.
QPointer<QWidget> lastOwner;

QWidget* Owner() {
  if (QWidget* active = QApplication::activeWindow()) {
    if (!qobject_cast<QDialog*>(active)) lastOwner = active;
    return active;
  }
  if (lastOwner && lastOwner->isVisible()) return lastOwner;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && !qobject_cast<QDialog*>(window) &&
        !window->windowFlags().testFlag(Qt::Tool)) {
      return window;
    }
  }
  return nullptr;
}

// Qt's line edits stop at 32767 characters unless told otherwise; a paste
// into a prompt keeps all of it, as the windows' own text boxes do.
void TakeAnyLength(QWidget& dialog) {
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    edit->setMaxLength(std::numeric_limits<int>::max());
  }
}

// What a prompt needs to be read whole.  A window manager elides a title
// too wide for its bar ("请粘贴... 件路径"), so the dialog is as wide as its
// title in a bold face plus the bar's icon and buttons; a short prompt
// stands on one line, a long one wraps at a readable width, never at the
// dialog's edge in the middle of a word ("用" | "户"); and an entry holds a
// pasted path of 60 characters.
constexpr int kTitleBarReserve = 160;  // pixels for a title bar's icon and buttons
constexpr int kPromptWrapWidth = 560;  // pixels
constexpr int kEntryCharacters = 60;

int TitleRoom(const QWidget& dialog, const QString& title) {
  QFont bold = dialog.font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarReserve;
}

void MakeEntriesWide(QWidget& dialog) {
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    const QFontMetrics metrics(edit->font());
    // The frame and text margins of the edit come on top of the text.
    edit->setMinimumWidth(metrics.averageCharWidth() * kEntryCharacters + 12);
  }
}

// A message box sizes itself to its text alone, so a short prompt ("已复制经纬度")
// leaves the title bar no room even for "Kestrune"; a strut across its grid
// makes it as wide as its title needs.  QMessageBox lays itself out again
// when shown, and a strut is the one width it keeps.
void KeepTitleWhole(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(TitleRoom(box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

void KeepPromptWhole(QLabel& label) {
  const int width = QFontMetrics(label.font()).horizontalAdvance(label.text());
  label.setMinimumWidth(std::min(width + 2, kPromptWrapWidth));
}

}  // namespace

MsgBoxResult QtDialogs::MsgBox(const QString& prompt, MsgBoxButtons buttons, const QString& title,
                               MsgBoxIcon icon) {
  const ModalScope scope;
  QMessageBox box(icon == MsgBoxIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                  TitleOrProgram(title), prompt, QMessageBox::NoButton, Owner());
  KeepInFront(box);
  KeepTitleWhole(box);
  if (buttons == MsgBoxButtons::Ok) {
    box.addButton(u"确定"_s, QMessageBox::AcceptRole);
    box.exec();
    return MsgBoxResult::Ok;
  }
  QPushButton* yes = box.addButton(u"是(&Y)"_s, QMessageBox::YesRole);
  QPushButton* no = box.addButton(u"否(&N)"_s, QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes ? MsgBoxResult::Yes : MsgBoxResult::No;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title,
                            const QString& defaultText) {
  const ModalScope scope;
  QInputDialog dialog(Owner());
  KeepInFront(dialog);
  dialog.setWindowTitle(TitleOrProgram(title));
  dialog.setLabelText(prompt);
  dialog.setTextValue(defaultText);
  TakeAnyLength(dialog);
  dialog.setTextValue(defaultText);
  // Wide enough for its title and a pasted path or link.  The dialog's own
  // minimum gives way to its layout's, so the entry carries the width.
  MakeEntriesWide(dialog);
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    edit->setMinimumWidth(std::max(edit->minimumWidth(), TitleRoom(dialog, dialog.windowTitle())));
  }
  dialog.setOkButtonText(u"确定"_s);
  dialog.setCancelButtonText(u"取消"_s);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.textValue();
}

bool QtDialogs::InputFields(const QString& title, const QString& prompt,
                            std::vector<InputField>& fields) {
  const ModalScope scope;
  QDialog dialog(Owner());
  KeepInFront(dialog);
  dialog.setWindowTitle(TitleOrProgram(title));
  auto* layout = new QVBoxLayout(&dialog);
  if (!prompt.isEmpty()) {
    auto* label = new QLabel(prompt, &dialog);
    label->setWordWrap(true);
    KeepPromptWhole(*label);
    layout->addWidget(label);
  }
  auto* form = new QFormLayout;
  layout->addLayout(form);
  std::vector<QLineEdit*> edits;
  for (const InputField& field : fields) {
    auto* edit = new QLineEdit(&dialog);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(field.value);
    if (field.masked) edit->setEchoMode(QLineEdit::Password);
    form->addRow(field.label, edit);
    edits.push_back(edit);
  }
  MakeEntriesWide(dialog);
  dialog.setMinimumWidth(TitleRoom(dialog, dialog.windowTitle()));
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
  buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i].value = edits[i]->text();
  return true;
}

QString QtDialogs::SaveFileName(const QString& title, const QString& suggestedPath,
                                const QString& filter) {
  const ModalScope scope;
  // Qt's own dialog: a desktop's file chooser is another program's window,
  // which this program cannot keep in front.
  QFileDialog dialog(Owner(), title, suggestedPath, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  KeepInFront(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace kestrune
