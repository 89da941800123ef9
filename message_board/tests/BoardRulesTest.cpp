// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "BoardRules.h"
#include "OdbcLogin.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

TEST(BoardRules, GeneralDateTimeHasTheLocalesDateAndTimeToTheSecond) {
  const QDateTime when(QDate(2026, 3, 9), QTime(8, 5, 7));
  EXPECT_EQ(GeneralDateTime(when, QLocale(QLocale::Chinese, QLocale::China)),
            u"2026/3/9 08:05:07"_s);
  // The blank before "AM" is the locale data's: U+0020 in Qt 6.4 (Debian
  // 12), U+202F, the narrow no-break space of CLDR 42 on, in Qt 6.8 (Debian
  // 13).  Which blank is not ours to choose; that one is there, and the
  // rest, is.
  QString american = GeneralDateTime(when, QLocale(QLocale::English, QLocale::UnitedStates));
  american.replace(QChar(0x202F), u' ');
  EXPECT_EQ(american, u"3/9/26 8:05:07 AM"_s);
}

TEST(BoardRules, EntryOnAnEmptyBoard) {
  const QString entry = BoardEntry(u"2026/3/9 08:05:07"_s, u"abc"_s);
  EXPECT_EQ(entry, u"■2026/3/9 08:05:07 -  - \r\nabc"_s);
  // The blank line follows the entry even on an empty board, so every post ends the same way and
  // the next one goes straight in front.
  EXPECT_EQ(BoardAfterPost(entry, {}), u"■2026/3/9 08:05:07 -  - \r\nabc\r\n\r\n"_s);
  EXPECT_EQ(BoardAfterPost(u"new"_s, u"old\r\n\r\n"_s), u"new\r\n\r\nold\r\n\r\n"_s);
}

// 1500 emoji make 3000 units and pass, and one more letter makes 3001. Chinese characters count
// one each, although UTF-8 would need three bytes for them.
TEST(BoardRules, MessageLimitCountsCodeUnits) {
  const QString emoji = u"😀"_s;  // two code units
  const struct {
    const char* name;
    QString message;
    bool tooLong;
  } rows[] = {
      {"3000", QString(3000, u'x'), false},
      {"3001", QString(3001, u'x'), true},
      {"3000 Chinese", QString(3000, u'留'), false},
      {"1500 emoji", emoji.repeated(1500), false},
      {"1500 emoji and one more unit", emoji.repeated(1500) + u"x"_s, true},
  };
  for (const auto& row : rows) EXPECT_EQ(MessageTooLong(row.message), row.tooLong) << row.name;
}

TEST(BoardRules, CutKeepsTheFirst54000UnitsAndNeverHalfAPair) {
  // With 53999 letters in front, the emoji fills units 54000 and 54001, so the cut drops both
  // halves and keeps 53999. With 53998 it ends exactly at 54000 and stays.
  const QString head = QString(53999, u'a');
  const struct {
    const char* name;
    QString board;
    QString kept;
  } rows[] = {
      {"short", u"abc"_s, u"abc"_s},
      {"exactly 54000", QString(54000, u'b'), QString(54000, u'b')},
      {"one too many", QString(54000, u'b') + u"c"_s, QString(54000, u'b')},
      {"a pair across the cut", head + u"😀tail"_s, head},
      {"a pair just before the cut", QString(53998, u'a') + u"😀tail"_s,
       QString(53998, u'a') + u"😀"_s},
  };
  for (const auto& row : rows) EXPECT_EQ(CutBoard(row.board), row.kept) << row.name;
}

// What a column kept of a text, against what was sent: each character it
// could not hold named once, whatever it put in its place.
TEST(BoardRules, LostCharactersNamesWhatTheColumnDidNotKeep) {
  const struct {
    const char* name;
    QString sent;
    QString kept;
    QStringList lost;
  } rows[] = {
      {"all kept", u"留言 abc"_s, u"留言 abc"_s, {}},
      {"kept, more after it", u"abc"_s, u"abc\r\n\r\nold"_s, {}},
      {"one character", u"a中b"_s, u"a?b"_s, {u"中"_s}},
      {"each once, in order", u"停电停电■"_s, u"?????"_s, {u"停"_s, u"电"_s, u"■"_s}},
      {"an emoji as two question marks", u"a😀b"_s, u"a??b"_s, {u"😀"_s}},
      {"a question mark of its own", u"?中?"_s, u"???"_s, {u"中"_s}},
      {"a nearest letter", u"café"_s, u"cafe"_s, {u"é"_s}},
      {"cut short", u"abc"_s, u"ab"_s, {u"c"_s}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(LostCharacters(row.sent, row.kept), row.lost) << row.name;
  }
}

TEST(BoardRules, ConnectionStringKeysInOrder) {
  EXPECT_EQ(BoardConnectionString(u"pw"_s, u"board"_s, u"office"_s, u"db1"_s),
            u"Provider=SQLOLEDB;Password=pw;Persist Security Info=False;User ID=board;"
            u"Initial Catalog=office;Data Source=db1"_s);
  // A value holding a semicolon or quote is wrapped in quotes and its inner quotes are doubled;
  // plain values stay bare, as above.
  EXPECT_EQ(BoardConnectionString(u"a;\"b"_s, u"board"_s, u"office"_s, u"db1"_s),
            u"Provider=SQLOLEDB;Password=\"a;\"\"b\";Persist Security Info=False;"
            u"User ID=board;Initial Catalog=office;Data Source=db1"_s);
}

// The whole road from the settings to what the driver is given: every
// value comes out of the connection string exactly as it went in, and the
// three forms of the data source become FreeTDS's keys.
TEST(BoardRules, ConnectionValuesReachTheDriverIntact) {
  using Keys = QList<QPair<QString, QString>>;
  const struct {
    QString password;
    QString user;
    QString catalog;
    QString dataSource;
    Keys server;  // the keys after Driver, up to Database
  } rows[] = {
      {u"a;b}c=d"_s, u"board"_s, u"office"_s, u"db1"_s, {{u"Server"_s, u"db1"_s}}},
      {u"}}'\" x"_s,
       u" 用户 "_s,
       u"of;fi}ce"_s,
       u"db1,14330"_s,
       {{u"Server"_s, u"db1"_s}, {u"Port"_s, u"14330"_s}}},
      {u"=;=\"\""_s, u"'"_s, u"\"x\""_s, u"db1\\BOARD"_s, {{u"Server"_s, u"db1\\BOARD"_s}}},
      {u"p};Port=14334;{"_s,
       u"u;Driver={SQLite3}"_s,
       u"[x]"_s,
       u"127.0.0.1"_s,
       {{u"Server"_s, u"127.0.0.1"_s}}},
  };
  for (const auto& row : rows) {
    const OdbcLoginOrRefusal result = OdbcLoginFor(
        BoardConnectionString(row.password, row.user, row.catalog, row.dataSource), u"FreeTDS"_s);
    ASSERT_TRUE(result.login) << result.refusedKey.toStdString();
    EXPECT_EQ(result.login->password, row.password);
    EXPECT_EQ(result.login->user, row.user);
    Keys keys = {{u"Driver"_s, u"FreeTDS"_s}};
    keys << row.server << Keys::value_type{u"Database"_s, row.catalog}
         << Keys::value_type{u"TDS_Version"_s, u"7.4"_s}
         << Keys::value_type{u"ClientCharset"_s, u"UTF-8"_s};
    EXPECT_EQ(result.login->keys, keys) << row.password.toStdString();
  }
}

}  // namespace
}  // namespace kestrune
