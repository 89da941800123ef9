// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "BoardSettings.h"
#include "FakeDialogs.h"
#include "FakePasswordStore.h"
#include "FakeSettings.h"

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

}  // namespace
}  // namespace kestrune
