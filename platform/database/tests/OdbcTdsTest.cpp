// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter against a server speaking SQL Server's own protocol, through
// the real FreeTDS driver: what it sends (the server's log), what SQL
// Server's rules make of it, and the value stored, compared code unit for
// code unit.  The column is ntext in one run and nvarchar(max) in the other.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <atomic>
#include <iostream>
#include <thread>

#include "BrowserResponder.h"
#include "OdbcBoardDatabase.h"
#include "TdsServer.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::TdsServer;
using Rows = std::vector<std::optional<QString>>;

const QString kQuery = u"select gbook from [config] "_s;
const QString kKeyedQuery = u"select [gbook], CAST(%%physloc%% AS bigint) from [config] "_s;
const QString kCompareAndSwap =
    u"UPDATE [config] SET [gbook] = @P1 WHERE CAST(%%physloc%% AS bigint) = @P2 AND "
    u"CAST([gbook] AS nvarchar(max)) COLLATE Latin1_General_BIN2 = CAST(@P3 AS nvarchar(max)) "
    u"AND DATALENGTH(CAST([gbook] AS nvarchar(max))) = @P4"_s;
// The key of the table's first row.
const qint64 kFirst = TdsServer::RowLocator(0);

QString ConnectionTo(const TdsServer& server) {
  return u"Provider=SQLOLEDB;Password=pw;Persist Security Info=False;User ID=board;"
         u"Initial Catalog=office;Data Source="_s +
         server.DataSource();
}

// "procedure: statement" for each RPC and batch, in order.
QStringList Calls(const TdsServer& server) {
  QStringList calls;
  for (const auto& request : server.Requests()) {
    if (request.kind == u"rpc"_s) {
      calls << request.procedure +
                   (request.statement.isEmpty() ? QString() : u": "_s + request.statement);
    } else if (request.kind == u"batch"_s) {
      calls << u"batch: "_s + request.statement;
    } else {
      calls << request.kind + u" "_s + request.procedure;
    }
  }
  return calls;
}

class OdbcTdsTest : public ::testing::TestWithParam<TdsServer::Column> {
 protected:
  OdbcTdsTest() : server(GetParam()) {}

  std::unique_ptr<BoardConnection> Open() {
    BoardWrite failure;
    auto connection = database.Open(ConnectionTo(server), u"FreeTDS"_s, &failure);
    EXPECT_NE(connection, nullptr) << failure.detail.toStdString();
    return connection;
  }

  TdsServer server;
  OdbcBoardDatabase database;
};

// One read, one compare-and-swap and one locked write, as SQL Server gets
// them: the read through a keyset server cursor, the writes prepared and
// executed in one call with their values as nvarchar(max).
TEST_P(OdbcTdsTest, TheStatementsSqlServerReceives) {
  server.SetRows({u"旧的"_s});
  auto connection = Open();
  ASSERT_NE(connection, nullptr);
  const BoardRead read = connection->ReadRow(u"config"_s, u"gbook"_s);
  ASSERT_EQ(read.status, BoardStatus::Ok) << read.detail.toStdString();
  EXPECT_EQ(read.text, u"旧的"_s);
  ASSERT_EQ(read.row, kFirst);
  const BoardWrite write =
      connection->Replace(u"config"_s, u"gbook"_s, *read.row, read.text, false, u"新"_s);
  EXPECT_EQ(write.status, BoardStatus::Ok) << write.detail.toStdString();
  const BoardWrite locked =
      connection->ReplaceLocked(u"config"_s, u"gbook"_s, *read.row, u"新"_s, u"更新"_s);
  EXPECT_EQ(locked.status, BoardStatus::Ok) << locked.detail.toStdString();
  connection.reset();

  EXPECT_EQ(server.Rows(), Rows{u"更新"_s});
  EXPECT_EQ(server.Unknown(), QStringList());
  const QString takeLock =
      u"UPDATE [config] SET [gbook] = [gbook] WHERE CAST(%%physloc%% AS bigint) = @P1"_s;
  const QString lockedWrite =
      u"UPDATE [config] SET [gbook] = @P1 WHERE CAST(%%physloc%% AS bigint) = @P2"_s;
  const QStringList expected = {
      u"batch: SET TEXTSIZE 2147483647"_s,
      u"sp_cursoropen: "_s + kKeyedQuery,
      u"sp_cursoroption"_s,
      u"sp_cursorfetch"_s,
      u"sp_cursorclose"_s,
      u"sp_prepexec: "_s + kCompareAndSwap,
      u"sp_unprepare"_s,
      u"transaction begin"_s,
      u"sp_prepexec: "_s + takeLock,
      u"sp_unprepare"_s,
      u"sp_cursoropen: "_s + kKeyedQuery,
      u"sp_cursoroption"_s,
      u"sp_cursorfetch"_s,
      u"sp_cursorclose"_s,
      u"sp_prepexec: "_s + lockedWrite,
      u"transaction commit"_s,
      u"sp_unprepare"_s,
      u"transaction rollback"_s,
  };
  EXPECT_EQ(Calls(server), expected) << Calls(server).join(u"\n"_s).toStdString();

  // The cursor asked for: keyset (1), read-only (1) with direct execution
  // allowed (0x2000).
  const auto requests = server.Requests();
  const auto open = std::find_if(requests.begin(), requests.end(),
                                 [](const auto& r) { return r.procedure == u"sp_cursoropen"_s; });
  ASSERT_NE(open, requests.end());
  ASSERT_GE(open->params.size(), 4u);
  EXPECT_EQ(open->params[2].number, 0x0001);
  EXPECT_EQ(open->params[3].number, 0x2001);

  const auto swap = std::find_if(requests.begin(), requests.end(),
                                 [](const auto& r) { return r.procedure == u"sp_prepexec"_s; });
  ASSERT_NE(swap, requests.end());
  ASSERT_EQ(swap->params.size(), 4u);
  EXPECT_EQ(swap->params[0].type, u"nvarchar(max)"_s);
  EXPECT_EQ(swap->params[0].text, u"新"_s);
  EXPECT_EQ(swap->params[1].type, u"bigint"_s);
  EXPECT_EQ(swap->params[1].number, kFirst);
  EXPECT_EQ(swap->params[2].type, u"nvarchar(max)"_s);
  EXPECT_EQ(swap->params[2].text, u"旧的"_s);
  EXPECT_EQ(swap->params[3].type, u"bigint"_s);
  EXPECT_EQ(swap->params[3].number, 4);
}

// Every value goes in and comes back exactly, however long: SQL Server
// would cut it to 4096 bytes but for the TEXTSIZE the connection sets.
TEST_P(OdbcTdsTest, ValuesGoAndComeBackWhole) {
  const struct {
    const char* name;
    QString text;
  } rows[] = {
      {"abc", u"abc"_s},
      {"Chinese", u"留言板：今天停电检修\r\n"_s},
      {"a surrogate pair", u"前😀后"_s},
      {"3,000 characters", QString(3000, u'长')},
      {"past 4096 bytes", QString(2047, u'a') + u"😀"_s + QString(5000, u'尾')},
      {"empty", u""_s},
      {"blanks at the end", u"x  "_s},
  };
  server.SetRows({std::nullopt});
  auto connection = Open();
  ASSERT_NE(connection, nullptr);
  std::optional<QString> stored;
  for (const auto& row : rows) {
    const BoardWrite write =
        stored ? connection->Replace(u"config"_s, u"gbook"_s, kFirst, *stored, false, row.text)
               : connection->Replace(u"config"_s, u"gbook"_s, kFirst, {}, true, row.text);
    EXPECT_EQ(write.status, BoardStatus::Ok) << row.name << ": " << write.detail.toStdString();
    EXPECT_EQ(server.Rows(), Rows{row.text}) << row.name;
    const BoardRead read = connection->ReadRow(u"config"_s, u"gbook"_s);
    EXPECT_EQ(read.status, BoardStatus::Ok) << row.name;
    EXPECT_EQ(read.row, kFirst) << row.name;
    EXPECT_FALSE(read.isNull) << row.name;
    EXPECT_EQ(read.text, row.text) << row.name;
    stored = row.text;
  }
  EXPECT_EQ(server.Unknown(), QStringList());
}

// The compare is on the exact text: SQL Server's "=" under the database's
// collation takes "ABC" for "abc" and ignores blanks at the end, which
// would let a post through over a board changed meanwhile.
TEST_P(OdbcTdsTest, TheCompareAndSwapIsExact) {
  const struct {
    const char* name;
    std::optional<QString> stored;
    std::optional<QString> read;  // what the poster read
    BoardStatus status;
  } rows[] = {
      {"the same", u"abc"_s, u"abc"_s, BoardStatus::Ok},
      {"case", u"ABC"_s, u"abc"_s, BoardStatus::Changed},
      {"a blank at the end", u"abc "_s, u"abc"_s, BoardStatus::Changed},
      {"a blank fewer", u"abc"_s, u"abc "_s, BoardStatus::Changed},
      {"NULL read, text now", u"x"_s, std::nullopt, BoardStatus::Changed},
      {"text read, NULL now", std::nullopt, u""_s, BoardStatus::Changed},
      {"NULL", std::nullopt, std::nullopt, BoardStatus::Ok},
  };
  auto connection = Open();
  ASSERT_NE(connection, nullptr);
  for (const auto& row : rows) {
    server.SetRows({row.stored});
    const BoardWrite write = connection->Replace(
        u"config"_s, u"gbook"_s, kFirst, row.read.value_or(u""_s), !row.read.has_value(), u"new"_s);
    EXPECT_EQ(write.status, row.status) << row.name << ": " << write.detail.toStdString();
    EXPECT_EQ(server.Rows(), row.status == BoardStatus::Ok ? Rows{u"new"_s} : Rows{row.stored})
        << row.name;
  }
  server.SetRows({});
  EXPECT_EQ(connection->Read(kQuery).status, BoardStatus::NoRow);
  EXPECT_EQ(connection->Replace(u"config"_s, u"gbook"_s, kFirst, {}, true, u"x"_s).status,
            BoardStatus::Changed);
  EXPECT_EQ(server.Unknown(), QStringList());
}

// The server holds statements to SQL Server's rules: "=" on an ntext
// column is refused with error 402, on nvarchar(max) it runs.
TEST_P(OdbcTdsTest, EqualsOnNTextIsRefusedAsSqlServerRefusesIt) {
  server.SetRows({u"x"_s});
  auto connection = Open();
  ASSERT_NE(connection, nullptr);
  const BoardRead read = connection->Read(kQuery + u"where gbook = N'x'"_s);
  if (GetParam() == TdsServer::Column::NText) {
    EXPECT_EQ(read.status, BoardStatus::Failed);
    EXPECT_TRUE(read.detail.contains(
        u"The data types ntext and nvarchar are incompatible in the equal to operator."_s))
        << read.detail.toStdString();
  } else {
    EXPECT_EQ(read.status, BoardStatus::Ok) << read.detail.toStdString();
    EXPECT_EQ(read.text, u"x"_s);
  }
  EXPECT_EQ(connection->Read(u"select gbook from [konfig]"_s)
                .detail.contains(u"Invalid object name 'konfig'."_s),
            true);
}

// An error in the middle of a write changes nothing, and the lock a
// failed locked write took is given back: the next write goes in.
TEST_P(OdbcTdsTest, AServerErrorInTheMiddleOfAWriteChangesNothing) {
  server.SetRows({u"old"_s});
  auto connection = Open();
  ASSERT_NE(connection, nullptr);
  const TdsServer::Error deadlock{1205, 51, 13,
                                  u"Transaction (Process ID 51) was deadlocked on lock resources "
                                  u"with another process and has been chosen as the deadlock "
                                  u"victim. Rerun the transaction."_s};
  server.FailNext(u"UPDATE"_s, deadlock);
  BoardWrite write =
      connection->Replace(u"config"_s, u"gbook"_s, kFirst, u"old"_s, false, u"new"_s);
  EXPECT_EQ(write.status, BoardStatus::Failed);
  EXPECT_TRUE(write.detail.contains(deadlock.message)) << write.detail.toStdString();
  EXPECT_EQ(server.Rows(), Rows{u"old"_s});

  server.FailNext(u"SET [gbook] = @P1"_s, deadlock);
  write = connection->ReplaceLocked(u"config"_s, u"gbook"_s, kFirst, u"old"_s, u"new"_s);
  EXPECT_EQ(write.status, BoardStatus::Failed);
  EXPECT_TRUE(write.detail.contains(deadlock.message)) << write.detail.toStdString();
  EXPECT_EQ(server.Rows(), Rows{u"old"_s});

  auto other = Open();
  ASSERT_NE(other, nullptr);
  write = other->Replace(u"config"_s, u"gbook"_s, kFirst, u"old"_s, false, u"new"_s);
  EXPECT_EQ(write.status, BoardStatus::Ok) << write.detail.toStdString();
  EXPECT_EQ(server.Rows(), Rows{u"new"_s});
}

INSTANTIATE_TEST_SUITE_P(Columns, OdbcTdsTest,
                         ::testing::Values(TdsServer::Column::NText,
                                           TdsServer::Column::NVarCharMax),
                         [](const auto& info) {
                           return info.param == TdsServer::Column::NText ? "NText" : "NVarCharMax";
                         });

// Where unixODBC has no entry for FreeTDS, its library's path names it,
// and the board still reads and writes as through the registered name.
TEST(OdbcTds, FreeTdsNamedByItsLibrary) {
  TdsServer server;
  server.SetRows({u"留言"_s});
  OdbcBoardDatabase database;
  BoardWrite failure;
  auto connection =
      database.Open(ConnectionTo(server), QStringLiteral(KESTRUNE_TDSODBC_LIBRARY), &failure);
  ASSERT_NE(connection, nullptr) << failure.detail.toStdString();
  const BoardRead read = connection->Read(kQuery);
  EXPECT_EQ(read.status, BoardStatus::Ok) << read.detail.toStdString();
  EXPECT_EQ(read.text, u"留言"_s);
  EXPECT_EQ(
      connection->Replace(u"config"_s, u"gbook"_s, kFirst, read.text, false, u"新留言😀"_s).status,
      BoardStatus::Ok);
  EXPECT_EQ(server.Rows(), Rows{u"新留言😀"_s});
  ASSERT_EQ(server.Logins().size(), 1u);
  EXPECT_EQ(server.Logins()[0].tdsVersion, 0x74000004u);
}

// A read waiting for another connection's write lock gives up at the
// query timeout: FreeTDS cancels it with an attention, which the server
// answers as SQL Server does; the connection stays usable, and the locked
// write goes in.
TEST(OdbcTds, AReadWaitingForALockIsCancelledAtTheTimeout) {
  TdsServer server;
  server.SetRows({u"old"_s});
  // The holder's own statement lasts as long as the waiter waits: it is
  // given the 5 s timeout, the waiter 1 s.
  OdbcBoardDatabase patient;
  OdbcBoardDatabase hasty(1, 1);
  BoardWrite failure;
  auto holder = patient.Open(ConnectionTo(server), u"FreeTDS"_s, &failure);
  auto waiter = hasty.Open(ConnectionTo(server), u"FreeTDS"_s, &failure);
  ASSERT_NE(holder, nullptr) << failure.detail.toStdString();
  ASSERT_NE(waiter, nullptr) << failure.detail.toStdString();
  ASSERT_EQ(waiter->Read(kQuery).status, BoardStatus::Ok);

  // Runs on the holder's connection while it holds the lock: its locked
  // write has begun its transaction and is reading the board again.
  std::atomic<int> holderConnection = 0;
  std::atomic<bool> triggered = false;
  BoardRead waited;
  qint64 waitedMs = 0;
  server.OnRequest([&](const TdsServer::Request& request) {
    if (request.kind == u"transaction"_s && holderConnection == 0)
      holderConnection = request.connection;
    if (request.procedure != u"sp_cursoropen"_s || request.connection != holderConnection ||
        triggered.exchange(true)) {
      return;
    }
    QElapsedTimer clock;
    clock.start();
    waited = waiter->Read(kQuery);
    waitedMs = clock.elapsed();
  });
  const BoardWrite write =
      holder->ReplaceLocked(u"config"_s, u"gbook"_s, kFirst, u"old"_s, u"new"_s);
  EXPECT_EQ(write.status, BoardStatus::Ok) << write.detail.toStdString();
  ASSERT_TRUE(triggered);
  EXPECT_EQ(waited.status, BoardStatus::Unreachable) << waited.detail.toStdString();
  EXPECT_TRUE(waited.detail.contains(u"HYT00"_s)) << waited.detail.toStdString();
  EXPECT_GE(waitedMs, 900);
  EXPECT_LE(waitedMs, 3000);
  std::cout << "read behind a lock: cancelled after " << waitedMs << " ms\n";
  server.OnRequest({});

  QStringList attentions;
  for (const auto& request : server.Requests()) {
    if (request.kind == u"attention"_s) attentions << QString::number(request.connection);
  }
  EXPECT_EQ(attentions.size(), 1) << attentions.join(u" "_s).toStdString();
  EXPECT_EQ(server.Rows(), Rows{u"new"_s});
  const BoardRead after = waiter->Read(kQuery);
  EXPECT_EQ(after.status, BoardStatus::Ok) << after.detail.toStdString();
  EXPECT_EQ(after.text, u"new"_s);
}

// A read waiting for another connection's write lock, cancelled from
// another thread: it ends at once with Cancelled (FreeTDS sends an
// attention), and the connection's later calls answer Cancelled without
// being sent; a connection opened afterwards reads as usual.
TEST(OdbcTds, ACancelEndsAReadWaitingForALock) {
  TdsServer server;
  server.SetRows({u"old"_s});
  OdbcBoardDatabase patient;
  OdbcBoardDatabase cancelled;
  BoardWrite failure;
  auto holder = patient.Open(ConnectionTo(server), u"FreeTDS"_s, &failure);
  auto waiter = cancelled.Open(ConnectionTo(server), u"FreeTDS"_s, &failure);
  ASSERT_NE(holder, nullptr) << failure.detail.toStdString();
  ASSERT_NE(waiter, nullptr) << failure.detail.toStdString();
  ASSERT_EQ(waiter->Read(kQuery).status, BoardStatus::Ok);

  std::atomic<int> holderConnection = 0;
  std::atomic<bool> triggered = false;
  BoardRead waited;
  qint64 waitedMs = 0;
  server.OnRequest([&](const TdsServer::Request& request) {
    if (request.kind == u"transaction"_s && holderConnection == 0)
      holderConnection = request.connection;
    if (request.procedure != u"sp_cursoropen"_s) return;
    if (request.connection != holderConnection) {
      // The waiter's read has reached the server: it is cancelled now.
      cancelled.Cancel();
      return;
    }
    if (triggered.exchange(true)) return;
    QElapsedTimer clock;
    clock.start();
    waited = waiter->Read(kQuery);
    waitedMs = clock.elapsed();
  });
  EXPECT_EQ(holder->ReplaceLocked(u"config"_s, u"gbook"_s, kFirst, u"old"_s, u"new"_s).status,
            BoardStatus::Ok);
  server.OnRequest({});
  ASSERT_TRUE(triggered);
  EXPECT_EQ(waited.status, BoardStatus::Cancelled) << waited.detail.toStdString();
  EXPECT_LT(waitedMs, 4000);  // the query timeout is 5 s
  std::cout << "read behind a lock: cancelled after " << waitedMs << " ms\n";
  server.ClearLog();
  EXPECT_EQ(waiter->Read(kQuery).status, BoardStatus::Cancelled);
  EXPECT_EQ(server.Requests().size(), 0u);
  auto fresh = cancelled.Open(ConnectionTo(server), u"FreeTDS"_s, &failure);
  ASSERT_NE(fresh, nullptr) << failure.detail.toStdString();
  EXPECT_EQ(fresh->Read(kQuery).text, u"new"_s);
}

// A named instance ("host\\instance"): its port is asked of the SQL Server
// Browser (the test's own here) and FreeTDS is given the host and that port;
// a Browser that does not answer for the instance, or a host without one,
// is given up within the login timeout, where FreeTDS alone asks for 16 s.
TEST(OdbcTds, ANamedInstanceIsReachedThroughTheBrowserWithinTheLoginTimeout) {
  TdsServer server;
  server.SetRows({u"留言"_s});
  testing::BrowserResponder browser(u"OFFICE"_s, server.Port());
  ASSERT_NE(browser.Port(), 0);
  // A UDP port nobody listens on: a host without a Browser.
  int closedPort = 0;
  {
    testing::BrowserResponder gone(u"x"_s, 0);
    closedPort = gone.Port();
  }
  const int browserPort = OdbcBoardDatabase::BrowserPort();
  const auto restore = qScopeGuard([&] { OdbcBoardDatabase::BrowserPort() = browserPort; });
  const auto to = [](const QString& dataSource) {
    return u"Provider=SQLOLEDB;Password=pw;User ID=board;Initial Catalog=office;Data Source="_s +
           dataSource;
  };
  OdbcBoardDatabase database;
  BoardWrite failure;
  OdbcBoardDatabase::BrowserPort() = browser.Port();
  auto connection = database.Open(to(u"127.0.0.1\\office"_s), u"FreeTDS"_s, &failure);
  ASSERT_NE(connection, nullptr) << failure.detail.toStdString();
  EXPECT_EQ(connection->Read(kQuery).text, u"留言"_s);
  EXPECT_GE(browser.Requests(), 1);
  EXPECT_EQ(server.Logins().size(), 1u);

  const struct {
    const char* name;
    QString dataSource;
    int browser;
  } rows[] = {
      {"an instance the Browser does not know", u"127.0.0.1\\NOSUCH"_s, browser.Port()},
      {"a host without a Browser", u"127.0.0.1\\OFFICE"_s, closedPort},
  };
  for (const auto& row : rows) {
    OdbcBoardDatabase::BrowserPort() = row.browser;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(database.Open(to(row.dataSource), u"FreeTDS"_s, &failure), nullptr) << row.name;
    const qint64 ms = clock.elapsed();
    std::cout << row.name << ": given up after " << ms << " ms: " << failure.detail.toStdString()
              << "\n";
    EXPECT_EQ(failure.status, BoardStatus::Unreachable) << row.name;
    EXPECT_LE(ms, 5000) << row.name;
  }
  EXPECT_EQ(server.Logins().size(), 1u);
}

// A server that logs in and then answers nothing: the read gives up at the
// query timeout (1 s here), having sent an attention.
TEST(OdbcTds, ASilentServerIsGivenUpAtTheQueryTimeout) {
  TdsServer server;
  server.SetRows({u"x"_s});
  OdbcBoardDatabase database(1, 1);
  BoardWrite failure;
  auto connection = database.Open(ConnectionTo(server), u"FreeTDS"_s, &failure);
  ASSERT_NE(connection, nullptr) << failure.detail.toStdString();
  server.StopAnsweringAfterLogin();
  QElapsedTimer clock;
  clock.start();
  const BoardRead read = connection->Read(kQuery);
  const qint64 ms = clock.elapsed();
  std::cout << "silent server: read gave up after " << ms << " ms: " << read.detail.toStdString()
            << "\n";
  EXPECT_EQ(read.status, BoardStatus::Unreachable) << read.detail.toStdString();
  EXPECT_GE(ms, 900);
  EXPECT_LE(ms, 3500);
  connection.reset();
  QStringList kinds;
  for (const auto& request : server.Requests()) kinds << request.kind;
  EXPECT_TRUE(kinds.contains(u"attention"_s)) << kinds.join(u" "_s).toStdString();
}

}  // namespace
}  // namespace kestrune
