#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kestrune {

namespace {

QString TitleOrProgram(const QString& title) {
  return title.isEmpty() ? QString::fromUtf8(kProgramTitle) : title;
}

}  // namespace

MsgBoxResult QtDialogs::MsgBox(const QString& prompt, MsgBoxButtons buttons, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, TitleOrProgram(title), prompt, QMessageBox::NoButton,
                  QApplication::activeWindow());
  if (buttons == MsgBoxButtons::Ok) {
    box.addButton(QString::fromUtf8("确定"), QMessageBox::AcceptRole);
    box.exec();
    return MsgBoxResult::Ok;
  }
  QPushButton* yes = box.addButton(QString::fromUtf8("是(&Y)"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QString::fromUtf8("否(&N)"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes ? MsgBoxResult::Yes : MsgBoxResult::No;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title,
                            const QString& defaultText) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(TitleOrProgram(title));
  dialog.setLabelText(prompt);
  dialog.setTextValue(defaultText);
  dialog.setOkButtonText(QString::fromUtf8("确定"));
  dialog.setCancelButtonText(QString::fromUtf8("取消"));
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.textValue();
}

QString QtDialogs::SaveFileName(const QString& title, const QString& suggestedPath,
                                const QString& filter) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggestedPath, filter);
}

}  // namespace kestrune
