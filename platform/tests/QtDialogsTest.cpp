// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs, answered by a timer that presses their buttons: the
// program's title when none is given, Yes/No and OK buttons, and ""
// from a cancelled prompt.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "ActiveWindow.h"
#include "QtDialogs.h"
#include "QtTexts.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Runs `answer` on the dialog as soon as it is up.
void WhenDialogShows(std::function<void(QDialog&)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      answer(*dialog);
    }
  });
  poll->start(5);
}

QStringList ButtonTexts(QDialog& dialog) {
  QStringList texts;
  for (auto* button : dialog.findChildren<QAbstractButton*>()) texts << button->text();
  texts.sort();
  return texts;
}

void Press(QDialog& dialog, const QString& text) {
  for (auto* button : dialog.findChildren<QAbstractButton*>()) {
    if (button->text() == text) {
      button->click();
      return;
    }
  }
  ADD_FAILURE() << "no button " << text.toStdString();
  dialog.reject();
}

TEST(QtDialogsTest, MessageBoxWithoutTitleShowsTheProgramsTitle) {
  QtDialogs qtDialogs;
  Dialogs& dialogs = qtDialogs;
  QString title;
  QStringList buttons;
  WhenDialogShows([&](QDialog& box) {
    title = box.windowTitle();
    buttons = ButtonTexts(box);
    Press(box, "确定");
  });
  EXPECT_EQ(dialogs.MsgBox("【错误】", MsgBoxButtons::Ok), MsgBoxResult::Ok);
  EXPECT_EQ(title, "Kestrune");
  EXPECT_EQ(buttons, QStringList{"确定"});
}

TEST(QtDialogsTest, YesNoBoxReturnsTheButtonPressed) {
  QtDialogs qtDialogs;
  Dialogs& dialogs = qtDialogs;
  for (auto [press, want] :
       {std::pair{"是(&Y)", MsgBoxResult::Yes}, std::pair{"否(&N)", MsgBoxResult::No}}) {
    QString title;
    WhenDialogShows([&, press = QString::fromUtf8(press)](QDialog& box) {
      title = box.windowTitle();
      Press(box, press);
    });
    EXPECT_EQ(dialogs.MsgBox("此工单号已经有了", MsgBoxButtons::YesNo, "是否继续加到列表"), want);
    EXPECT_EQ(title, "是否继续加到列表");
  }
}

TEST(QtDialogsTest, InputBoxReturnsTheTextOnOkAndNothingOnCancel) {
  QtDialogs qtDialogs;
  Dialogs& dialogs = qtDialogs;
  QString offered;
  WhenDialogShows([&](QDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>();
    offered = edit->text();
    edit->setText("东城");
    Press(dialog, "确定");
  });
  EXPECT_EQ(dialogs.InputBox("请输入台区名称..", "输入台区名称", "后坛"), "东城");
  EXPECT_EQ(offered, "后坛");

  WhenDialogShows([&](QDialog& dialog) { Press(dialog, "取消"); });
  EXPECT_EQ(dialogs.InputBox("请输入台区名称..", "输入台区名称", "后坛"), "");
}

// The save dialog is Qt's own (a desktop's chooser is another program's
// window, not kept in front): it offers the suggested name in its folder and
// returns the path chosen, or "" on Cancel.
TEST(QtDialogsTest, SaveDialogOffersTheSuggestedNameAndReturnsThePathChosen) {
  QTemporaryDir folder;
  QtDialogs qtDialogs;
  Dialogs& dialogs = qtDialogs;
  QString offered;
  bool ownDialog = false;
  bool onTop = false;
  WhenDialogShows([&](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    ownDialog = files && files->testOption(QFileDialog::DontUseNativeDialog);
    onTop = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    auto* name = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
    offered = name ? name->text() : QString();
    if (name) name->setText(u"标签.png"_s);
    dialog.accept();
  });
  EXPECT_EQ(
      dialogs.SaveFileName(u"保存二维码图片"_s, folder.filePath(u"二维码.png"_s), u"PNG (*.png)"_s),
      folder.filePath(u"标签.png"_s));
  EXPECT_TRUE(ownDialog);
  EXPECT_TRUE(onTop);
  EXPECT_EQ(offered, u"二维码.png"_s);

  WhenDialogShows([&](QDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(
      dialogs.SaveFileName(u"保存二维码图片"_s, folder.filePath(u"二维码.png"_s), u"PNG (*.png)"_s),
      u""_s);
}

// Right after one dialog of a command closes, no window is active; the next
// dialog still belongs to the window of the first, or it would open behind
// the always-on-top windows.  A pasted text longer than a line edit's
// default limit comes back whole.
TEST(QtDialogsTest, TheSecondDialogOfACommandBelongsToTheSameWindow) {
  QWidget window;
  window.show();
  testing::SetActiveWindow(&window);
  QtDialogs qtDialogs;
  Dialogs& dialogs = qtDialogs;
  QWidget* firstOwner = nullptr;
  WhenDialogShows([&](QDialog& box) {
    firstOwner = box.parentWidget();
    Press(box, u"是(&Y)"_s);
  });
  ASSERT_EQ(dialogs.MsgBox(u"继续？"_s, MsgBoxButtons::YesNo, u"t"_s), MsgBoxResult::Yes);
  testing::SetActiveWindow(nullptr);
  QWidget* secondOwner = nullptr;
  const QString longText(40000, u'1');
  WhenDialogShows([&](QDialog& box) {
    secondOwner = box.parentWidget();
    box.findChild<QLineEdit*>()->setText(longText);
    box.accept();
  });
  EXPECT_EQ(dialogs.InputBox(u"?"_s, u"t"_s, u""_s), longText);
  EXPECT_EQ(firstOwner, &window);
  EXPECT_EQ(secondOwner, &window);
}

// Qt's own texts come in Chinese: the text boxes' context menu and the
// file dialog's buttons.
TEST(QtTextsTest, QtsOwnTextsAreChinese) {
  ASSERT_TRUE(InstallChineseQtTexts());
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), u"复制(&C)"_s);
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Save"), u"&Save"_s);
}

}  // namespace
}  // namespace kestrune
