// SPDX-License-Identifier: GPL-3.0-or-later
// The board's flows as the office's SQL Server sees them: the real FreeTDS
// driver against a loopback server speaking SQL Server's protocol, with
// the board in an ntext or an nvarchar(max) column.  The server's log of
// what it received and the value it stored, compared code unit for code
// unit, are what the tests check; the window where the window is what is
// under test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "BoardAccess.h"
#include "BoardRules.h"
#include "BoardWindowFixture.h"
#include "OdbcBoardDatabase.h"
#include "QtDialogs.h"
#include "TdsServer.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::TdsServer;
using Rows = std::vector<std::optional<QString>>;

// The last call of `procedure` the server received.
std::optional<TdsServer::Request> LastCall(const TdsServer& server, const QString& procedure) {
  std::optional<TdsServer::Request> last;
  for (const auto& request : server.Requests()) {
    if (request.procedure == procedure) last = request;
  }
  return last;
}

// The server comes before the window's settings, which name it.
struct WithTdsServer {
  explicit WithTdsServer(TdsServer::Column column) : server(column) {}
  TdsServer server;
};

class BoardOverTdsTest : protected WithTdsServer, public testing::BoardWindowFixture {
 protected:
  explicit BoardOverTdsTest(TdsServer::Column column = TdsServer::Column::NVarCharMax)
      : WithTdsServer(column) {
    SetLocation({server.DataSource(), u"供电所工单"_s, u"board"_s, u"口令pw"_s, u"FreeTDS"_s});
  }
  ~BoardOverTdsTest() override { EXPECT_EQ(server.Unknown(), QStringList()); }
};

class BoardColumnTest : public BoardOverTdsTest,
                        public ::testing::WithParamInterface<TdsServer::Column> {
 protected:
  BoardColumnTest() : BoardOverTdsTest(GetParam()) {}
};

// Open and read, then four posts in front of each other: each stored
// exactly, sent as the new value and the value read, and shown.
TEST_P(BoardColumnTest, OpenReadAndPost) {
  server.SetRows({u"■2026/3/9 8:05:07 -  - \r\n最早的留言\r\n\r\n"_s});
  Form5& f = Load();
  QString board = server.Rows()[0].value();
  EXPECT_EQ(f.Text2.Text(), board);
  ASSERT_EQ(server.Logins().size(), 1u);
  EXPECT_EQ(server.Logins()[0].user, u"board"_s);
  EXPECT_EQ(server.Logins()[0].password, u"口令pw"_s);
  EXPECT_EQ(server.Logins()[0].database, u"供电所工单"_s);

  const struct {
    const char* name;
    QString message;
  } posts[] = {
      {"abc", u"abc"_s},
      {"Chinese", u"明天上午九点\r\n到所里开会"_s},
      {"a surrogate pair", u"停电😀通知"_s},
      {"3,000 characters", QString(2999, u'长') + u"完"_s},
  };
  for (const auto& post : posts) {
    fake.clock->now = fake.clock->now.addSecs(61);
    Post(post.message);
    const QString before = board;
    board = Entry(post.message) + u"\r\n\r\n"_s + before;
    EXPECT_EQ(server.Rows(), Rows{board}) << post.name;
    EXPECT_EQ(f.Text2.Text(), board) << post.name;
    EXPECT_EQ(f.Text1.Text(), u""_s) << post.name;
    const auto swap = LastCall(server, u"sp_prepexec"_s);
    ASSERT_TRUE(swap) << post.name;
    ASSERT_EQ(swap->params.size(), 4u) << post.name;
    EXPECT_EQ(swap->params[0].text, board) << post.name;
    EXPECT_EQ(swap->params[1].number, TdsServer::RowLocator(0)) << post.name;
    EXPECT_EQ(swap->params[2].text, before) << post.name;
    EXPECT_EQ(swap->params[3].number, before.size() * 2) << post.name;
  }
  EXPECT_EQ(fake.dialogs->AskedSoFar().size(), std::size(posts));
}

// A NULL board is an empty one, and the first post replaces the NULL.
TEST_P(BoardColumnTest, ANullBoardTakesTheFirstPost) {
  server.SetRows({std::nullopt});
  Form5& f = Load();
  EXPECT_EQ(f.Text2.Text(), u""_s);
  Post(u"abc"_s);
  EXPECT_EQ(server.Rows(), Rows{Entry(u"abc"_s) + u"\r\n\r\n"_s});
  const auto swap = LastCall(server, u"sp_prepexec"_s);
  ASSERT_TRUE(swap);
  EXPECT_TRUE(
      swap->statement.endsWith(u"WHERE CAST(%%physloc%% AS bigint) = @P2 AND [gbook] IS NULL"_s))
      << swap->statement.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Columns, BoardColumnTest,
                         ::testing::Values(TdsServer::Column::NText,
                                           TdsServer::Column::NVarCharMax),
                         [](const auto& info) {
                           return info.param == TdsServer::Column::NText ? "NText" : "NVarCharMax";
                         });

class BoardInATextColumnTest : public BoardOverTdsTest {
 protected:
  BoardInATextColumnTest() : BoardOverTdsTest(TdsServer::Column::Text) {
    // Dates as a Chinese desktop writes them, all within the code page.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  }
  ~BoardInATextColumnTest() override { QLocale::setDefault(QLocale::system()); }
};

// A board in a text column, as older tables have it: what the database's
// code page holds goes in and comes back exactly, an emoji as "??", and the
// user is told that the emoji was not kept, the message staying in Text1;
// the next post still finds the board as it read it, through the plain
// compare-and-swap.
TEST_F(BoardInATextColumnTest, KeepsWhatTheCodePageHolds) {
  server.SetRows({u"旧留言"_s});
  Form5& f = Load();
  EXPECT_EQ(f.Text2.Text(), u"旧留言"_s);
  Post(u"停电😀通知"_s);
  const QString first = Entry(u"停电??通知"_s) + u"\r\n\r\n旧留言"_s;
  EXPECT_EQ(server.Rows(), Rows{first});
  EXPECT_EQ(f.Text2.Text(), first);
  EXPECT_EQ(f.Text1.Text(), u"停电😀通知"_s);
  const auto& told = fake.dialogs->AskedSoFar().back();
  EXPECT_TRUE(
      told.prompt.startsWith(u"这条留言存进了留言簿，但数据库没有原样保存：其中的“😀”存不下"_s))
      << told.prompt.toStdString();

  server.ClearLog();
  Post(u"第二条"_s);
  EXPECT_EQ(server.Rows(), Rows{Entry(u"第二条"_s) + u"\r\n\r\n"_s + first});
  QStringList procedures;
  for (const auto& request : server.Requests()) procedures << request.procedure;
  EXPECT_FALSE(procedures.contains(u"begin"_s)) << procedures.join(u" "_s).toStdString();
  EXPECT_EQ(procedures.count(u"sp_prepexec"_s), 1);
}

TEST_F(BoardOverTdsTest, ATableWithoutARowStoresNothingAndSaysSo) {
  Form5& f = Load();
  EXPECT_EQ(f.Text2.Text(), u""_s);
  Post(u"abc"_s);
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().prompt,
            u"留言没有发出：留言簿的数据表里没有记录。"_s);
  EXPECT_EQ(f.Text1.Text(), u"abc"_s);
  EXPECT_EQ(server.Rows(), Rows{});
  EXPECT_FALSE(LastCall(server, u"sp_prepexec"_s));
}

// Read, another post lands, write: the write finds the board changed and
// stores nothing; then posters at once, each sending a refused post again,
// lose nothing.
TEST_F(BoardOverTdsTest, TwoPostersAtOnce) {
  server.SetRows({u"old"_s});
  OdbcBoardDatabase database;
  const BoardLocation location = Location();
  auto slow = database.Open(BoardConnectionString(location.password, location.userId,
                                                  location.catalog, location.dataSource),
                            location.driver);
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
  slow.reset();
  EXPECT_EQ(server.Rows(), Rows{BoardEntry(u"now"_s, u"fast"_s) + u"\r\n\r\nold"_s});

  constexpr int kPosters = 4;
  constexpr int kPosts = 15;
  server.SetRows({std::nullopt});
  // A moment between each read and its write, so that posts overlap.
  server.OnRequest([](const TdsServer::Request& request) {
    if (request.procedure == u"sp_cursorclose"_s) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::atomic<int> refused = 0;
  std::atomic<int> failed = 0;
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&, p] {
      for (int i = 0; i < kPosts; ++i) {
        const QString message = u"P"_s + QString::number(p) + u"-"_s + QString::number(i);
        for (int attempt = 0; attempt < 1000; ++attempt) {
          const BoardPost result = PostEntry(database, location, u"now"_s, message);
          if (result.status == BoardStatus::Ok) break;
          ++(result.status == BoardStatus::Changed ? refused : failed);
        }
      }
    });
  }
  for (auto& poster : posters) poster.join();
  const Rows rows = server.Rows();
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_TRUE(rows[0]);
  int lost = 0;
  for (int p = 0; p < kPosters; ++p) {
    for (int i = 0; i < kPosts; ++i) {
      const QString line =
          u"\r\nP"_s + QString::number(p) + u"-"_s + QString::number(i) + u"\r\n\r\n"_s;
      const qsizetype times = rows[0]->count(line);
      if (times == 0) ++lost;
      EXPECT_LE(times, 1) << line.toStdString();
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_GT(refused, 0);
  std::cout << kPosters << " posters x " << kPosts << " posts: refused " << refused << ", lost "
            << lost << "\n";
}

// A table of several rows, as SQL Server's own tables may have: a post
// changes the board's row alone, whichever way it is written (the
// compare-and-swap, a NULL board, the locked write of a board that does
// not read back: "€" is not in the code page FreeTDS reads it with), and
// every other row keeps every code unit.
TEST_F(BoardOverTdsTest, APostChangesTheFirstRowAlone) {
  using Column = TdsServer::Column;
  const struct {
    const char* name;
    Column column;
    Rows rows;
    bool readsBack;  // the first row reads as it is stored
  } cases[] = {
      {"two equal rows", Column::NVarCharMax, {u"same"_s, u"same"_s}, true},
      {"three equal rows", Column::NText, {u"same"_s, u"same"_s, u"same"_s}, true},
      {"a first row that does not read back", Column::Text, {u"€board"_s, u"another row"_s}, false},
      {"a first row that does not read back, three rows",
       Column::Text,
       {u"€board"_s, u"€board"_s, u"€board"_s},
       false},
      {"a NULL first row", Column::NVarCharMax, {std::nullopt, u"another row"_s}, true},
      {"a NULL first row, three rows", Column::Text, {std::nullopt, std::nullopt, u"x"_s}, true},
  };
  OdbcBoardDatabase database;
  for (const auto& row : cases) {
    server.SetColumn(row.column);
    server.SetRows(row.rows);
    const BoardRead read = ReadBoard(database, Location());
    ASSERT_EQ(read.status, BoardStatus::Ok) << row.name;
    EXPECT_EQ(read.text == row.rows[0].value_or(QString()), row.readsBack) << row.name;
    const BoardPost post = PostEntry(database, Location(), u"now"_s, u"新"_s);
    ASSERT_EQ(post.status, BoardStatus::Ok) << row.name << ": " << post.detail.toStdString();
    Rows expected = row.rows;
    expected[0] = BoardAfterPost(BoardEntry(u"now"_s, u"新"_s), read.text);
    EXPECT_EQ(server.Rows(), expected) << row.name;
    EXPECT_EQ(post.rewroteUnreadable, !row.readsBack) << row.name;
  }
}

// A text column under a Western collation (code page 1252) keeps no
// Chinese character: the post goes in as question marks, and the user is
// told which characters of the message were lost; the message stays.
TEST_F(BoardOverTdsTest, AWesternTextColumnLosesTheChineseAndSaysSo) {
  server.SetColumn(TdsServer::Column::Text1252);
  server.SetRows({u"old €"_s});
  Form5& f = Load();
  EXPECT_EQ(f.Text2.Text(), u"old €"_s);
  Post(u"停电 at 9"_s);
  const QString entry = Entry(u"停电 at 9"_s);
  QString kept = entry;
  kept.replace(u"■"_s, u"?"_s).replace(u"停电"_s, u"??"_s);
  EXPECT_EQ(server.Rows(), Rows{kept + u"\r\n\r\nold €"_s});
  EXPECT_EQ(f.Text1.Text(), u"停电 at 9"_s);
  const auto& told = fake.dialogs->AskedSoFar().back();
  EXPECT_TRUE(told.prompt.startsWith(
      u"这条留言存进了留言簿，但数据库没有原样保存：其中的“■”“停”“电”存不下"_s))
      << told.prompt.toStdString();
}

// SQL Server refuses the login (error 18456): the board asks for the
// password again with the one password prompt, saying the user name or
// password was refused; the password given is used and kept, and the post
// that was refused goes in with it.  A prompt cancelled leaves the line
// that says so, and a post then keeps its message.
TEST_F(BoardOverTdsTest, ARefusedLoginAsksForThePasswordAgain) {
  server.AcceptOnly(u"board"_s, u"新口令"_s);
  server.SetRows({u"旧"_s});
  fake.dialogs->AnswerInputFields(std::vector<QString>{u"新口令"_s});
  Form5& f = Load();
  ASSERT_FALSE(fake.dialogs->AskedSoFar().empty());
  const auto asked = fake.dialogs->AskedSoFar()[0];
  EXPECT_EQ(asked.title, u"留言簿密码"_s);
  EXPECT_TRUE(asked.prompt.startsWith(u"留言簿服务器拒绝了用户名或密码。"_s))
      << asked.prompt.toStdString();
  EXPECT_EQ(f.Text2.Text(), u"旧"_s);
  EXPECT_EQ(fake.passwords->secrets.value(u"BoardPassword"_s), u"新口令"_s);

  server.AcceptOnly(u"board"_s, u"又换了"_s);
  fake.dialogs->AnswerInputFields(std::vector<QString>{u"又换了"_s});
  Post(u"abc"_s);
  EXPECT_EQ(server.Rows(), Rows{Entry(u"abc"_s) + u"\r\n\r\n旧"_s});
  EXPECT_EQ(f.Text1.Text(), u""_s);

  server.RefuseLogins();
  fake.dialogs->AnswerInputFields(std::nullopt);
  f.Command2.Click();
  EXPECT_EQ(f.Text2.Text(), u"【留言簿服务器拒绝了用户名或密码，请点“刷新”重新输入密码】"_s);
  fake.dialogs->AnswerInputFields(std::nullopt);
  Post(u"def"_s);
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().prompt,
            u"留言没有发出：留言簿服务器拒绝了用户名或密码。"_s);
  EXPECT_EQ(f.Text1.Text(), u"def"_s);
  f.Timer1.Tick();  // the minute's refresh asks nothing
  EXPECT_EQ(f.Text2.Text(), u"【留言簿服务器拒绝了用户名或密码，请点“刷新”重新输入密码】"_s);
}

// Runs `answer` on the next real dialog once it is up.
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

// The same road with the program's own dialogs, on a window that is shown:
// the server refuses the stored password, the real password prompt comes
// up saying so, the new password typed into it is taken, and a post
// confirmed in the real question box is made with it.
TEST_F(BoardOverTdsTest, ThroughTheRealDialogsARefusedLoginAsksAndThePostIsMade) {
  server.AcceptOnly(u"board"_s, u"新口令"_s);
  server.SetRows({u"旧"_s});
  QtDialogs dialogs;
  BoardSettings realSettings(*fake.settings, *fake.passwords, dialogs);
  QString title;
  QString prompt;
  WhenDialogShows([&](QDialog& dialog) {
    title = dialog.windowTitle();
    for (auto* label : dialog.findChildren<QLabel*>()) prompt += label->text();
    const auto edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0]->echoMode(), QLineEdit::Password);
    edits[0]->setText(u"新口令"_s);
    Press(dialog, u"确定"_s);
  });
  Form5 f(dialogs, *fake.clipboard, *fake.clock, *fake.platform.boardDatabase, host, realSettings);
  f.Show();
  EXPECT_EQ(title, u"留言簿密码"_s);
  EXPECT_TRUE(prompt.startsWith(u"留言簿服务器拒绝了用户名或密码。"_s)) << prompt.toStdString();
  EXPECT_EQ(f.Text2.Text(), u"旧"_s);

  QString question;
  WhenDialogShows([&](QDialog& dialog) {
    for (auto* label : dialog.findChildren<QLabel*>()) question += label->text();
    Press(dialog, u"是(&Y)"_s);
  });
  f.Text1.SetText(u"abc"_s);
  f.Command1.Click();
  EXPECT_TRUE(question.contains(u"确定要发表这条留言吗?"_s)) << question.toStdString();
  EXPECT_EQ(server.Rows(), Rows{Entry(u"abc"_s) + u"\r\n\r\n旧"_s});
  EXPECT_EQ(f.Text2.Text(), Entry(u"abc"_s) + u"\r\n\r\n旧"_s);
  EXPECT_EQ(f.Text1.Text(), u""_s);
  ASSERT_GE(server.Logins().size(), 3u);
  EXPECT_EQ(server.Logins().back().password, u"新口令"_s);
}

// Another program holds the board's lock: a refresh and a post wait for
// it, and after a second the window says so in its bottom row, with a
// button that cancels the wait; the cancelled post keeps its message, and
// nothing is written.
TEST_F(BoardOverTdsTest, AWaitBehindALockIsShownAndCanBeCancelled) {
  server.SetRows({u"old"_s});
  Form5& f = Load();
  ASSERT_EQ(f.Text2.Text(), u"old"_s);

  // The other program's locked write stops while it reads the board
  // again, holding the lock until the test lets it go on.
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  bool release = false;
  std::atomic<int> holderConnection = 0;
  server.OnRequest([&](const TdsServer::Request& request) {
    if (request.kind == u"transaction"_s && holderConnection == 0)
      holderConnection = request.connection;
    if (request.procedure != u"sp_cursoropen"_s || request.connection != holderConnection) return;
    std::unique_lock lock(mutex);
    holding = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  });
  OdbcBoardDatabase otherProgram;
  BoardWrite held;
  std::thread holder([&] {
    const BoardLocation location = Location();
    if (auto connection =
            otherProgram.Open(BoardConnectionString(location.password, location.userId,
                                                    location.catalog, location.dataSource),
                              location.driver)) {
      held = connection->ReplaceLocked(u"config"_s, u"gbook"_s, TdsServer::RowLocator(0), u"old"_s,
                                       u"other"_s);
    }
  });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return holding; }));
  }

  // Clicks "取消等待" once the window shows the wait, and keeps its line and
  // a picture of the window's bottom row as it was then.
  f.Show();
  const QRect bottomRow = f.Label1.Widget()->geometry().united(f.Command7.Widget()->geometry());
  const QImage idle = f.Window()->grab().toImage().copy(bottomRow);
  QString shown;
  QImage waiting;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (!f.Label1.Visible() || !f.Command7.Visible() || f.Command2.Visible()) return;
    if (shown.isEmpty()) {
      shown = f.Label1.Caption();
      waiting = f.Window()->grab().toImage().copy(bottomRow);
    }
    f.Command7.Click();
  });
  watcher.start(20);
  f.Command2.Click();
  EXPECT_TRUE(shown.startsWith(u"正在等待留言簿数据库……已等 1 秒"_s)) << shown.toStdString();
  // On the screen: the line's text is drawn where the copy buttons were.
  ASSERT_FALSE(waiting.isNull());
  const QRect line = f.Label1.Widget()->geometry().translated(-bottomRow.topLeft());
  int ink = 0;
  for (int y = line.top(); y <= line.bottom(); ++y) {
    for (int x = line.left(); x <= line.right(); ++x) {
      if (qGray(waiting.pixel(x, y)) < 96) ++ink;
    }
  }
  EXPECT_GT(ink, 50);
  EXPECT_NE(waiting, idle);
  EXPECT_EQ(f.Text2.Text(), u"【已取消读取留言簿，请点“刷新”重新读取】"_s);
  EXPECT_FALSE(f.Label1.Visible());
  EXPECT_FALSE(f.Command7.Visible());
  EXPECT_TRUE(f.Command2.Visible());

  shown.clear();
  Post(u"等锁的留言"_s);
  watcher.stop();
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_EQ(f.Text1.Text(), u"等锁的留言"_s);
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().prompt,
            u"留言没有发出：已取消等待。留言仍在输入框里。"_s);

  {
    const std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  holder.join();
  server.OnRequest({});
  EXPECT_EQ(held.status, BoardStatus::Ok) << held.detail.toStdString();
  EXPECT_EQ(server.Rows(), Rows{u"other"_s});
}

// A board far over the limit, written by another program: read whole and
// posted to within the bounds the SQLite board keeps.
TEST_F(BoardOverTdsTest, ATenMegabyteBoardIsReadAndPostedTo) {
  constexpr qsizetype kSize = 10'000'000;
  const QString big = u"留言"_s + QString(kSize - 2, u'a');
  server.SetRows({big});
  OdbcBoardDatabase database;
  QElapsedTimer clock;
  clock.start();
  const BoardRead read = ReadBoard(database, Location());
  const qint64 readMs = clock.elapsed();
  ASSERT_EQ(read.status, BoardStatus::Ok) << read.detail.toStdString();
  EXPECT_TRUE(read.text == big);
  EXPECT_LT(readMs, 2000);

  clock.restart();
  const BoardPost write = PostEntry(database, Location(), u"now"_s, u"big"_s);
  const qint64 postMs = clock.elapsed();
  ASSERT_EQ(write.status, BoardStatus::Ok) << write.detail.toStdString();
  EXPECT_LT(postMs, 2000);
  const QString stored = CutBoard(BoardEntry(u"now"_s, u"big"_s) + u"\r\n\r\n"_s + big);
  EXPECT_EQ(server.Rows(), Rows{stored});
  std::cout << "10 MB board over TDS: read " << readMs << " ms, post " << postMs << " ms\n";

  // The window reads it with its events handled meanwhile, and shows the
  // part a post keeps.
  server.SetRows({stored + QString(kSize, u'b')});
  bool ranDuringTheCall = false;
  QMetaObject::invokeMethod(
      qApp, [&] { ranDuringTheCall = QApplication::overrideCursor() != nullptr; },
      Qt::QueuedConnection);
  clock.restart();
  Form5& f = Load();
  const qint64 loadMs = clock.elapsed();
  EXPECT_TRUE(ranDuringTheCall);
  EXPECT_EQ(f.Text2.Text(), stored);
  EXPECT_LT(loadMs, 2000);
}

// SQL Server fails the write in the middle of the post: nothing stored,
// the window says so with the server's words and keeps the message; the
// next post goes in.
TEST_F(BoardOverTdsTest, AServerErrorInTheMiddleOfAPost) {
  server.SetRows({u"old"_s});
  Form5& f = Load();
  server.FailNext(u"UPDATE"_s, {1205, 51, 13,
                                u"Transaction (Process ID 52) was deadlocked on lock resources "
                                u"with another process and has been chosen as the deadlock "
                                u"victim. Rerun the transaction."_s});
  Post(u"第一次"_s);
  const QString said = fake.dialogs->AskedSoFar().back().prompt;
  EXPECT_TRUE(said.startsWith(u"留言没有发出。\r\n"_s)) << said.toStdString();
  EXPECT_TRUE(said.contains(u"chosen as the deadlock victim"_s)) << said.toStdString();
  EXPECT_EQ(f.Text1.Text(), u"第一次"_s);
  EXPECT_EQ(server.Rows(), Rows{u"old"_s});

  Post(u"第一次"_s);
  EXPECT_EQ(f.Text1.Text(), u""_s);
  EXPECT_EQ(server.Rows(), Rows{Entry(u"第一次"_s) + u"\r\n\r\nold"_s});
}

// A server that logs in and then answers nothing: the window's read and
// post give up at the query timeout (and FreeTDS's wait for the cancel's
// answer, as long again), the window repaints and takes events meanwhile,
// and says why; the message stays.
TEST_F(BoardOverTdsTest, AServerThatStopsAnsweringAfterTheLogin) {
  server.SetRows({u"old"_s});
  server.StopAnsweringAfterLogin();
  // Timeouts of a second show the same as the program's five.
  fake.platform.boardDatabase = std::make_shared<OdbcBoardDatabase>(1, 1);
  int eventsDuringTheCall = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (QApplication::overrideCursor() != nullptr) ++eventsDuringTheCall;
  });
  ticker.start(100);

  QElapsedTimer clock;
  clock.start();
  Form5& f = Load();
  const qint64 loadMs = clock.elapsed();
  EXPECT_TRUE(f.Text2.Text().startsWith(u"【连不上留言簿服务器"_s)) << f.Text2.Text().toStdString();
  EXPECT_GE(loadMs, 900);
  EXPECT_LE(loadMs, 6000);
  EXPECT_GE(eventsDuringTheCall, 5);
  const int loadEvents = eventsDuringTheCall;

  eventsDuringTheCall = 0;
  clock.restart();
  Post(u"我的留言"_s);
  const qint64 postMs = clock.elapsed();
  EXPECT_TRUE(
      fake.dialogs->AskedSoFar().back().prompt.startsWith(u"留言没有发出：连不上留言簿服务器。"_s))
      << fake.dialogs->AskedSoFar().back().prompt.toStdString();
  EXPECT_EQ(f.Text1.Text(), u"我的留言"_s);
  EXPECT_GE(postMs, 900);
  EXPECT_LE(postMs, 6000);
  EXPECT_GE(eventsDuringTheCall, 5);
  EXPECT_EQ(server.Rows(), Rows{u"old"_s});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  std::cout << "silent server: load " << loadMs << " ms (" << loadEvents
            << " ticks meanwhile), post " << postMs << " ms (" << eventsDuringTheCall
            << " ticks)\n";
}

}  // namespace
}  // namespace kestrune
