// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs, answered by a timer that presses their buttons: the
// program's title when none is given, Yes/No and OK buttons, and ""
// from a cancelled prompt.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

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
// Every prompt the program asks, as the user sees it: the title in full (a
// window manager cuts a title wider than its bar: the dialog leaves room
// for the bar's icon and buttons), the prompt whole (a short one on one
// line, so no word is broken across two), and entries that show a pasted
// path of 60 characters.
TEST(QtDialogsTest, EveryPromptShowsItsTitlePromptAndAPathWhole) {
  const struct {
    QString title;
    QString prompt;
    std::vector<QString> fields;  // none: an input box
  } cases[] = {
      {u"输入台区名称"_s, u"请输入台区名称.."_s, {}},
      {u"输入文字"_s, u"请输入“工作单号”文字，如装表工作单号"_s, {}},
      {u"请输入两个数字表示打印的行和列"_s,
       u"是否要设置打印位置，一张A4纸可以打印6行4列共24个二维码，默认为左上角开始第1行第1列 "
       u"..如果只输入1个数字，表示这行第1列"_s,
       {}},
      {u"请粘贴已选择的文件路径"_s, u"请粘贴已选择的文件路径..."_s, {}},
      {u"输入坐标"_s, u"请输入经纬度坐标，例如 21.123456, 110.654321"_s, {}},
      {u"打印二维码标签"_s,
       u"标签上二维码下面的三行文字："_s,
       {u"第一行"_s, u"第二行"_s, u"第三行"_s}},
      {u"留言簿密码"_s,
       u"请输入留言簿数据库的密码（服务器 10.20.0.5,1433，用户 board）"_s,
       {u"密码"_s}},
      {u"留言簿设置"_s,
       u"留言簿数据库的连接（服务器可写 主机、主机,端口 或 主机\\实例）"_s,
       {u"服务器"_s, u"数据库"_s, u"用户名"_s, u"密码"_s, u"ODBC 驱动"_s}},
  };
  QtDialogs qtDialogs;
  Dialogs& dialogs = qtDialogs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    WhenDialogShows([&](QDialog& dialog) {
      QFont bold = dialog.font();
      bold.setBold(true);
      EXPECT_EQ(dialog.windowTitle(), c.title);
      EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(c.title) + 160);
      bool promptFound = false;
      for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() != c.prompt) continue;
        promptFound = true;
        const int width = QFontMetrics(label->font()).horizontalAdvance(c.prompt);
        EXPECT_GE(label->width(), std::min(width, 560)) << c.prompt.toStdString();
        if (width <= label->width()) {
          EXPECT_LE(label->height(), 2 * QFontMetrics(label->font()).height())
              << c.prompt.toStdString();
        }
      }
      EXPECT_TRUE(promptFound);
      const auto edits = dialog.findChildren<QLineEdit*>();
      EXPECT_EQ(edits.size(), std::max<std::size_t>(1, c.fields.size()));
      for (const QLineEdit* edit : edits) {
        EXPECT_GE(edit->contentsRect().width(), QFontMetrics(edit->font()).averageCharWidth() * 60)
            << edit->width();
      }
      dialog.reject();
    });
    if (c.fields.empty()) {
      dialogs.InputBox(c.prompt, c.title, QString());
    } else {
      std::vector<InputField> fields;
      for (const QString& label : c.fields) fields.push_back({label, QString()});
      dialogs.InputFields(c.title, c.prompt, fields);
    }
  }
}

// Message boxes size themselves to their prompt; a short one still leaves
// its title whole, the program's own title included.
TEST(QtDialogsTest, EveryMessageBoxShowsItsTitleWhole) {
  const struct {
    QString prompt;
    MsgBoxButtons buttons;
    QString title;  // empty: the program's title
  } cases[] = {
      {u"确定要发表这条留言吗?"_s, MsgBoxButtons::YesNo, u"是否要发表留言"_s},
      {u"已复制经纬度"_s, MsgBoxButtons::Ok, QString()},
      {u"剪贴板分页显示 已到始页 第1页"_s, MsgBoxButtons::Ok, QString()},
      {u"此工单号已经有了，是否继续重复添加到列表？"_s, MsgBoxButtons::YesNo,
       u"是否继续加到列表"_s},
  };
  QtDialogs qtDialogs;
  Dialogs& dialogs = qtDialogs;
  for (const auto& c : cases) {
    const QString title = c.title.isEmpty() ? u"Kestrune"_s : c.title;
    SCOPED_TRACE(title.toStdString() + " / " + c.prompt.toStdString());
    WhenDialogShows([&](QDialog& box) {
      QFont bold = box.font();
      bold.setBold(true);
      EXPECT_EQ(box.windowTitle(), title);
      EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(title) + 160);
      box.reject();
    });
    dialogs.MsgBox(c.prompt, c.buttons, c.title);
  }
}

TEST(QtTextsTest, QtsOwnTextsAreChinese) {
  ASSERT_TRUE(InstallChineseQtTexts());
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), u"复制(&C)"_s);
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Save"), u"&Save"_s);
}

}  // namespace
}  // namespace kestrune
