// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "BoardSettings.h"
#include "FakeDialogs.h"
#include "FakePasswordStore.h"
#include "FakeSettings.h"
#include "QtDialogs.h"
#include "QtSettings.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Feeds scripted answers to the settings dialog and checks where each one ends up: the password in
// the password store, the other fields in the settings map, and both joined again by Location().
// The board works on the same three fakes the tests read, so a test queues an answer, calls Edit()
// and then looks at the fakes. They are declared before the board because it is constructed from
// them.
class BoardSettingsTest : public ::testing::Test {
 protected:
  FakeSettings settings;
  FakePasswordStore passwords;
  FakeDialogs dialogs;
  BoardSettings board{settings, passwords, dialogs};
};

TEST_F(BoardSettingsTest, TheDialogStoresThePasswordApartFromTheFile) {
  EXPECT_EQ(board.Location(), std::nullopt);
  // Answers follow the field order: data source, catalog, user, password, driver. The password
  // holds ";" and "}", which have a meaning in ODBC connection strings, and the empty driver must
  // come back as the preset FreeTDS.
  dialogs.AnswerInputFields(
      std::vector<QString>{u"db1,1433"_s, u"office"_s, u"board"_s, u"s3cret;}"_s, u""_s});
  ASSERT_TRUE(board.Edit());
  const auto& asked = dialogs.AskedSoFar().back();
  EXPECT_EQ(asked.title, u"留言簿设置"_s);
  ASSERT_EQ(asked.fields.size(), 5u);
  EXPECT_TRUE(asked.fields[3].masked);
  EXPECT_EQ(asked.fields[4].value, u"FreeTDS"_s);

  EXPECT_EQ(passwords.secrets.value(u"BoardPassword"_s), u"s3cret;}"_s);
  EXPECT_FALSE(settings.values.contains(u"BoardPassword"_s));
  // Searched without the ";}" ending, so an escaped copy of the password would be found too.
  for (const QString& value : settings.values) EXPECT_FALSE(value.contains(u"s3cret"_s));

  const auto location = board.Location();
  ASSERT_TRUE(location);
  EXPECT_EQ(location->dataSource, u"db1,1433"_s);
  EXPECT_EQ(location->catalog, u"office"_s);
  EXPECT_EQ(location->userId, u"board"_s);
  EXPECT_EQ(location->password, u"s3cret;}"_s);
  EXPECT_EQ(location->driver, u"FreeTDS"_s);
}

TEST_F(BoardSettingsTest, AnEmptyPasswordFieldKeepsTheStoredOneAndCancelChangesNothing) {
  passwords.secrets.insert(u"BoardPassword"_s, u"old"_s);
  settings.values.insert(u"BoardDataSource"_s, u"db1"_s);
  dialogs.AnswerInputFields(std::nullopt);
  EXPECT_FALSE(board.Edit());
  EXPECT_EQ(settings.values.value(u"BoardDataSource"_s), u"db1"_s);

  dialogs.AnswerInputFields(
      std::vector<QString>{u"db2"_s, u"office"_s, u"board"_s, u""_s, u"SQLite3"_s});
  ASSERT_TRUE(board.Edit());
  EXPECT_EQ(dialogs.AskedSoFar().back().fields[0].value, u"db1"_s);  // preset
  EXPECT_EQ(dialogs.AskedSoFar().back().fields[3].value, u""_s);     // never shown
  EXPECT_EQ(board.Location()->password, u"old"_s);
  EXPECT_EQ(board.Location()->driver, u"SQLite3"_s);
}

TEST_F(BoardSettingsTest, WithoutASecretServiceTheUserIsToldOnce) {
  passwords.secretService = false;
  for (int i = 0; i < 2; ++i) {
    dialogs.AnswerInputFields(
        std::vector<QString>{u"db1"_s, u"office"_s, u"board"_s, u"pw"_s, u"FreeTDS"_s});
    ASSERT_TRUE(board.Edit());
  }
  int told = 0;
  // AskedSoFar() also records the input dialogs, so only message boxes are counted.
  for (const auto& asked : dialogs.AskedSoFar()) {
    if (asked.kind == FakeDialogs::Kind::MsgBox) ++told;
  }
  EXPECT_EQ(told, 1);
  EXPECT_EQ(board.Location()->password, u"pw"_s);
}

// The four settings go into the file in one save.  A save that fails says
// which file and why, and brings the dialog back with what was typed; the
// values are in use for the run whatever the user then answers.
TEST_F(BoardSettingsTest, AFailedSaveIsToldAndTheDialogComesBackWithWhatWasTyped) {
  settings.values.insert(u"BoardDataSource"_s, u"local"_s);
  settings.failure =
      SettingsSave{false, u"/home/u/.config/kestrune/kestrune.conf"_s, u"没有权限"_s};
  dialogs.AnswerInputFields(
      std::vector<QString>{u"newserver,1433"_s, u"office"_s, u"board"_s, u"pw"_s, u"FreeTDS"_s});
  dialogs.AnswerInputFields(std::nullopt);
  EXPECT_TRUE(board.Edit());
  EXPECT_EQ(settings.saves, 1);
  const auto& asked = dialogs.AskedSoFar();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1].kind, FakeDialogs::Kind::MsgBox);
  EXPECT_TRUE(asked[1].prompt.startsWith(
      u"留言簿设置没有保存到 /home/u/.config/kestrune/kestrune.conf：没有权限。"_s))
      << asked[1].prompt.toStdString();
  EXPECT_EQ(asked[1].icon, MsgBoxIcon::Exclamation);
  ASSERT_EQ(asked[2].kind, FakeDialogs::Kind::InputFields);
  EXPECT_EQ(asked[2].fields[0].value, u"newserver,1433"_s);
  EXPECT_EQ(asked[2].fields[1].value, u"office"_s);
  EXPECT_EQ(asked[2].fields[3].value, u""_s);  // stored already, never shown again
  EXPECT_EQ(board.Location()->dataSource, u"newserver,1433"_s);
  EXPECT_EQ(board.Location()->password, u"pw"_s);

  // Once the file can be written, OK again saves and closes the dialog.
  settings.failure.reset();
  dialogs.AnswerInputFields(
      std::vector<QString>{u"newserver,1433"_s, u"office"_s, u"board"_s, u""_s, u"FreeTDS"_s});
  dialogs.AnswerInputFields(
      std::vector<QString>{u"other"_s, u"office"_s, u"board"_s, u""_s, u"FreeTDS"_s});
  EXPECT_TRUE(board.Edit());
  EXPECT_EQ(settings.saves, 2);
  EXPECT_EQ(settings.values.value(u"BoardDataSource"_s), u"newserver,1433"_s);
  EXPECT_FALSE(dialogs.AllAnswered());
}

// Runs `answer` on the next modal window once it is up.
void WhenModalShows(std::function<void(QWidget&)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      poll->stop();
      poll->deleteLater();
      answer(*modal);
    }
  });
  poll->start(5);
}

void Press(QWidget& window, const QString& text) {
  for (auto* button : window.findChildren<QAbstractButton*>()) {
    if (button->text() == text) {
      button->click();
      return;
    }
  }
  ADD_FAILURE() << "no button " << text.toStdString();
}

// The same through the real dialogs and the real settings file, with a
// folder where the file should be: "newserver,1433" typed and OK pressed
// shows the message, then the dialog again with what was typed.
TEST(BoardSettingsRealDialogTest, AFolderAtTheSettingsPathIsToldInTheWindow) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"kestrune.conf"_s);
  ASSERT_TRUE(QDir().mkpath(path));
  QtSettings settings(path);
  FakePasswordStore passwords;
  QtDialogs dialogs;
  BoardSettings board{settings, passwords, dialogs};

  QString message;
  QStringList shownAgain;
  WhenModalShows([&](QWidget& first) {
    const QList<QLineEdit*> edits = first.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 5);
    edits[0]->setText(u"newserver,1433"_s);
    edits[1]->setText(u"office"_s);
    edits[2]->setText(u"board"_s);
    WhenModalShows([&](QWidget& box) {
      if (auto* messageBox = qobject_cast<QMessageBox*>(&box)) message = messageBox->text();
      WhenModalShows([&](QWidget& again) {
        for (QLineEdit* edit : again.findChildren<QLineEdit*>()) shownAgain << edit->text();
        Press(again, u"取消"_s);
      });
      for (auto* button : box.findChildren<QAbstractButton*>()) button->click();
    });
    Press(first, u"确定"_s);
  });
  EXPECT_TRUE(board.Edit());
  EXPECT_TRUE(message.contains(path)) << message.toStdString();
  EXPECT_TRUE(message.contains(u"不是普通文件"_s)) << message.toStdString();
  EXPECT_EQ(shownAgain,
            (QStringList{u"newserver,1433"_s, u"office"_s, u"board"_s, u""_s, u"FreeTDS"_s}));
  EXPECT_EQ(settings.Value(u"BoardDataSource"_s), u"newserver,1433"_s);
  EXPECT_TRUE(QFileInfo(path).isDir());
}

}  // namespace
}  // namespace kestrune
