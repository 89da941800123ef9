// SPDX-License-Identifier: GPL-3.0-or-later
// The board window and its post against a real engine: SQLite through the
// same ODBC code as the office's server, the stored value checked with
// SQLite's own shell.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <iostream>
#include <memory>

#include "BoardAccess.h"
#include "BoardRules.h"
#include "BoardWindowFixture.h"
#include "OdbcBoardDatabase.h"
#include "SqliteBoardFile.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::SqliteBoardFile;

using Rows = std::vector<std::optional<QByteArray>>;

// The SQL for a row holding `text`, written as hex so that no text of the
// test passes through a narrow conversion on its way in.
QString InsertRow(const QString& text) {
  return u"insert into config values (cast(x'"_s + QString::fromLatin1(text.toUtf8().toHex()) +
         u"' as text))"_s;
}

class BoardOverOdbcTest : public testing::BoardWindowFixture {
 protected:
  BoardOverOdbcTest() {
    SetLocation({u"local"_s, file.Path(), u"user"_s, u""_s, SqliteBoardFile::Driver()});
  }

  SqliteBoardFile file;
};

TEST_F(BoardOverOdbcTest, AbcOnAnEmptyBoardThenASecondPostInFront) {
  ASSERT_TRUE(file.Execute(u"insert into config values (null)"_s));
  Form5& f = Load();
  EXPECT_EQ(f.Text2.Text(), u""_s);

  Post(u"abc"_s);
  const QString first = Entry(u"abc"_s) + u"\r\n\r\n"_s;
  EXPECT_EQ(file.StoredUtf8(), Rows{first.toUtf8()});
  EXPECT_EQ(f.Text2.Text(), first);
  EXPECT_EQ(f.Text1.Text(), u""_s);

  fake.clock->now = fake.clock->now.addSecs(61);
  Post(u"第二条\r\n两行"_s);
  const QString both = Entry(u"第二条\r\n两行"_s) + u"\r\n\r\n"_s + first;
  EXPECT_EQ(file.StoredUtf8(), Rows{both.toUtf8()});
  EXPECT_EQ(f.Text2.Text(), both);
}

TEST_F(BoardOverOdbcTest, ThreeThousandGoesInThreeThousandAndOneDoesNot) {
  ASSERT_TRUE(file.Execute(InsertRow(u"old"_s)));
  Form5& f = Load();
  const QString longest = QString(2999, u'留') + u"x"_s;
  Post(longest);
  const QString stored = Entry(longest) + u"\r\n\r\nold"_s;
  EXPECT_EQ(file.StoredUtf8(), Rows{stored.toUtf8()});

  f.Text1.SetText(longest + u"y"_s);
  f.Command1.Click();
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().prompt, u"不能发表三千字节以上太长的留言..."_s);
  EXPECT_EQ(file.StoredUtf8(), Rows{stored.toUtf8()});
}

// A full board loses its end; the cut falls inside an emoji, which then
// goes whole.  Chinese text and CR LF come back unchanged.
TEST_F(BoardOverOdbcTest, TheCutAt54000NeverSplitsAnEmoji) {
  const QString message = u"满了\r\n"_s;
  const qsizetype before = kMaxBoardLength - 1 - (Entry(message).size() + 4);
  const QString old = QString(before, u'旧') + u"😀\r\nend of the oldest"_s;
  ASSERT_TRUE(file.Execute(InsertRow(old)));
  Form5& f = Load();
  EXPECT_EQ(f.Text2.Text(), old);

  Post(message);
  const QString kept = Entry(message) + u"\r\n\r\n"_s + QString(before, u'旧');
  ASSERT_EQ(kept.size(), kMaxBoardLength - 1);
  EXPECT_EQ(file.StoredUtf8(), Rows{kept.toUtf8()});
  EXPECT_EQ(f.Text2.Text(), kept);
}

TEST_F(BoardOverOdbcTest, ATableWithoutARowStoresNothingAndSaysSo) {
  Form5& f = Load();
  Post(u"abc"_s);
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().prompt,
            u"留言没有发出：留言簿的数据表里没有记录。"_s);
  EXPECT_EQ(f.Text1.Text(), u"abc"_s);
  EXPECT_EQ(file.StoredUtf8(), Rows{});
}

// Read, another post lands, write: the write finds the board changed.
TEST_F(BoardOverOdbcTest, AStalePostIsRefused) {
  ASSERT_TRUE(file.Execute(InsertRow(u"old"_s)));
  OdbcBoardDatabase database;
  const auto location = Location();
  const QString connection = BoardConnectionString(location.password, location.userId,
                                                   location.catalog, location.dataSource);
  auto slow = database.Open(connection, location.driver);
  ASSERT_NE(slow, nullptr);
  const BoardRead read =
      slow->ReadRow(QString::fromUtf16(kBoardTable), QString::fromUtf16(kBoardColumn));
  ASSERT_EQ(read.status, BoardStatus::Ok);
  ASSERT_TRUE(read.row);

  ASSERT_EQ(PostEntry(database, location, u"now"_s, u"fast"_s).status, BoardStatus::Ok);
  EXPECT_EQ(slow->Replace(QString::fromUtf16(kBoardTable), QString::fromUtf16(kBoardColumn),
                          *read.row, read.text, read.isNull, BoardAfterPost(u"slow"_s, read.text))
                .status,
            BoardStatus::Changed);
  EXPECT_EQ(file.StoredUtf8(), Rows{(BoardEntry(u"now"_s, u"fast"_s) + u"\r\n\r\nold"_s).toUtf8()});
}

// Eight users posting fifty messages each at the same moment, each sending
// a refused post again: every message is on the board exactly once.
TEST_F(BoardOverOdbcTest, ConcurrentPostersLoseNothing) {
  constexpr int kPosters = 8;
  constexpr int kPosts = 50;
  ASSERT_TRUE(file.Execute(u"insert into config values (null)"_s));
  std::vector<std::unique_ptr<QProcess>> posters;
  for (int p = 0; p < kPosters; ++p) {
    auto poster = std::make_unique<QProcess>();
    poster->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    poster->start(QStringLiteral(KESTRUNE_BOARD_POSTER),
                  {file.Path(), u"P"_s + QString::number(p), QString::number(kPosts)});
    posters.push_back(std::move(poster));
  }
  long refused = 0;
  long failed = 0;
  const QRegularExpression figures(u"refused (\\d+) failed (\\d+)"_s);
  for (auto& poster : posters) {
    ASSERT_TRUE(poster->waitForFinished(600000));
    ASSERT_EQ(poster->exitCode(), 0);
    const auto match = figures.match(QString::fromLatin1(poster->readAllStandardOutput()));
    ASSERT_TRUE(match.hasMatch());
    refused += match.captured(1).toLong();
    failed += match.captured(2).toLong();
  }
  const Rows rows = file.StoredUtf8();
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_TRUE(rows[0]);
  const QString board = QString::fromUtf8(*rows[0]);
  int lost = 0;
  for (int p = 0; p < kPosters; ++p) {
    for (int i = 0; i < kPosts; ++i) {
      const QString line =
          u"\r\nP"_s + QString::number(p) + u"-"_s + QString::number(i) + u"\r\n\r\n"_s;
      const qsizetype times = board.count(line);
      if (times == 0) ++lost;
      EXPECT_LE(times, 1) << line.toStdString();
    }
  }
  EXPECT_EQ(lost, 0);
  // The posters did overlap: some post found the board changed under it
  // and was sent again, so the compare-and-swap was put to work.
  EXPECT_GT(refused, 0);
  std::cout << kPosters << " posters x " << kPosts << " posts: refused " << refused
            << ", other failures " << failed << ", lost " << lost << "\n";
}

// A value the driver cannot be given unchanged: nothing is sent, and the
// window names the setting, in the board and in a post's box.
TEST_F(BoardOverOdbcTest, AValueThatCannotBeSentNamesItsSetting) {
  ASSERT_TRUE(file.Execute(InsertRow(u"old"_s)));
  fake.passwords->secrets.insert(u"BoardPassword"_s, u"pw"_s + QChar(u'\0'));
  const QString why =
      u"留言簿设置的“密码”（BoardPassword）里有数据库驱动无法原样收到的字符（空字符、换行或首尾"
      u"的空格），或者太长；请用主窗口右键菜单的“留言簿设置...”改正。"_s;
  Form5& f = Load();
  EXPECT_EQ(f.Text2.Text(), u"【"_s + why + u"】"_s);
  Post(u"abc"_s);
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().prompt, u"留言没有发出："_s + why);
  EXPECT_EQ(f.Text1.Text(), u"abc"_s);
  EXPECT_EQ(file.StoredUtf8(), Rows{"old"});
}

// A table of several rows: the board is the first, and a post changes it
// alone, whichever way it is written (the compare-and-swap, a NULL board,
// the locked write of a board that does not read back); every other row
// keeps its bytes.
TEST_F(BoardOverOdbcTest, APostChangesTheFirstRowAlone) {
  const struct {
    const char* name;
    std::vector<const char*> hex;  // the stored UTF-8 bytes per row, nullptr for NULL
    bool readsBack;                // the first row reads as it is stored
  } rows[] = {
      {"two equal rows", {"73616d65", "73616d65"}, true},
      {"three equal rows", {"73616d65", "73616d65", "73616d65"}, true},
      {"a first row that does not read back", {"61ff62", "616e6f7468657220726f77"}, false},
      {"a first row that does not read back, three rows", {"61ff62", "61ff62", "61ff62"}, false},
      {"a NULL first row", {nullptr, "616e6f7468657220726f77"}, true},
      {"a NULL first row, three rows", {nullptr, nullptr, "78"}, true},
  };
  for (const auto& row : rows) {
    SqliteBoardFile table;
    Rows before;
    for (const char* hex : row.hex) {
      ASSERT_TRUE(table.Execute(hex ? u"insert into config values (cast(x'"_s +
                                          QString::fromLatin1(hex) + u"' as text))"_s
                                    : u"insert into config values (null)"_s));
      before.push_back(hex ? std::optional(QByteArray::fromHex(hex)) : std::nullopt);
    }
    ASSERT_EQ(table.StoredUtf8(), before) << row.name;
    BoardLocation location = Location();
    location.catalog = table.Path();
    OdbcBoardDatabase database;
    const BoardRead read = ReadBoard(database, location);
    ASSERT_EQ(read.status, BoardStatus::Ok) << row.name;
    const BoardPost post = PostEntry(database, location, u"now"_s, u"新"_s);
    ASSERT_EQ(post.status, BoardStatus::Ok) << row.name << ": " << post.detail.toStdString();
    const Rows after = table.StoredUtf8();
    ASSERT_EQ(after.size(), before.size()) << row.name;
    EXPECT_EQ(after[0], BoardAfterPost(BoardEntry(u"now"_s, u"新"_s), read.text).toUtf8())
        << row.name;
    for (std::size_t r = 1; r < before.size(); ++r) {
      EXPECT_EQ(after[r], before[r]) << row.name << ", row " << r + 1;
    }
    EXPECT_EQ(post.rewroteUnreadable, !row.readsBack) << row.name;
  }
}

// Text another program stored that the driver cannot decode losslessly:
// the value read never compares equal to the one stored, which used to
// refuse every post.  The post now goes in (written while the board still
// reads the same, under the database's lock); the rest of the board is
// kept as the driver read it, and the next post is an ordinary one.
TEST_F(BoardOverOdbcTest, ABoardOfUndecodableTextTakesAPost) {
  using Encoding = SqliteBoardFile::Encoding;
  const struct {
    const char* name;
    Encoding encoding;
    const char* hex;  // the stored bytes, in the file's encoding
  } rows[] = {
      {"FF", Encoding::Utf8, "e58e9fff0d0a"},
      {"overlong C0 AF", Encoding::Utf8, "61c0af62"},
      {"past U+10FFFF", Encoding::Utf8, "61f490808062"},
      {"cut E4 B8 at the end", Encoding::Utf8, "6162e4b8"},
      {"lone surrogate", Encoding::Utf16, "610000d86200"},
      {"lone low surrogate", Encoding::Utf16, "610000dc6200"},
  };
  for (const auto& row : rows) {
    SqliteBoardFile foreign(row.encoding);
    ASSERT_TRUE(foreign.Execute(u"insert into config values (cast(x'"_s +
                                QString::fromLatin1(row.hex) + u"' as text))"_s));
    fake.settings->values[u"BoardCatalog"_s] = foreign.Path();
    const auto bytes = [&](const QString& text) {
      return row.encoding == Encoding::Utf8
                 ? text.toUtf8()
                 : QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    Form5& f = Load();
    const QString asRead = WithoutLoneSurrogates(f.Text2.Text());
    EXPECT_FALSE(asRead.isEmpty()) << row.name;

    Post(u"新留言"_s);
    EXPECT_EQ(f.Text1.Text(), u""_s)
        << row.name << ": " << fake.dialogs->AskedSoFar().back().prompt.toStdString();
    const QString first = Entry(u"新留言"_s) + u"\r\n\r\n"_s + asRead;
    EXPECT_EQ(foreign.StoredUtf8(), Rows{bytes(first)}) << row.name;
    EXPECT_EQ(f.Text2.Text(), first) << row.name;

    Post(u"再一条"_s);
    EXPECT_EQ(f.Text1.Text(), u""_s) << row.name;
    EXPECT_EQ(foreign.StoredUtf8(), Rows{bytes(Entry(u"再一条"_s) + u"\r\n\r\n"_s + first)})
        << row.name;
    form.reset();
  }
}

// A board far over the limit, written by another program: read whole and
// posted to in linear time (loose bounds here; the figures are printed),
// with the window's events handled while the call runs.
TEST_F(BoardOverOdbcTest, ATenMegabyteBoardIsReadAndPostedToQuickly) {
  constexpr qsizetype kSize = 10'000'000;
  ASSERT_TRUE(file.Execute(u"insert into config values ('留言' || replace(hex(zeroblob("_s +
                           QString::number(kSize / 2 - 1) + u")), '0', 'a'))"_s));
  OdbcBoardDatabase database;
  QElapsedTimer clock;
  clock.start();
  const BoardRead read = ReadBoard(database, Location());
  const qint64 readMs = clock.elapsed();
  ASSERT_EQ(read.status, BoardStatus::Ok) << read.detail.toStdString();
  EXPECT_EQ(read.text.size(), kSize);
  EXPECT_TRUE(read.text.startsWith(u"留言aaa"_s));
  EXPECT_LT(readMs, 2000);

  clock.restart();
  const BoardPost write = PostEntry(database, Location(), u"now"_s, u"big"_s);
  const qint64 postMs = clock.elapsed();
  ASSERT_EQ(write.status, BoardStatus::Ok) << write.detail.toStdString();
  EXPECT_LT(postMs, 2000);
  const QString stored = CutBoard(BoardEntry(u"now"_s, u"big"_s) + u"\r\n\r\n"_s + read.text);
  EXPECT_EQ(file.StoredUtf8(), Rows{stored.toUtf8()});
  std::cout << "10 MB board: read " << readMs << " ms, post " << postMs << " ms\n";

  // An event queued before the window's read runs while the read does (the
  // wait cursor is up only then); the window shows the part of the board a
  // post keeps.
  ASSERT_TRUE(file.Execute(u"update config set gbook = gbook || replace(hex(zeroblob("_s +
                           QString::number(kSize / 2) + u")), '0', 'b')"_s));
  bool ranDuringTheCall = false;
  QMetaObject::invokeMethod(
      qApp, [&] { ranDuringTheCall = QApplication::overrideCursor() != nullptr; },
      Qt::QueuedConnection);
  Form5& f = Load();
  EXPECT_TRUE(ranDuringTheCall);
  EXPECT_EQ(f.Text2.Text(), CutBoard(stored + QString(kSize, u'b')));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The window, shown, closed by its close box while its read runs: the read
// ends, nothing touches the window afterwards, the main window docks.
TEST_F(BoardOverOdbcTest, ClosingTheWindowDuringACallIsSafe) {
  ASSERT_TRUE(
      file.Execute(u"insert into config values (replace(hex(zeroblob(2000000)), '0', 'a'))"_s));
  Form5& f = Load();
  f.Window()->show();
  f.Text2.SetText(u"shown before"_s);
  QMetaObject::invokeMethod(qApp, [&] { f.Window()->close(); }, Qt::QueuedConnection);
  f.Command2.Click();
  EXPECT_TRUE(f.IsUnloaded());
  EXPECT_EQ(f.Text2.Text(), u""_s);  // emptied before the read, never filled
  EXPECT_EQ(host.docks, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kestrune
