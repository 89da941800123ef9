// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter against a real engine: SQLite through unixODBC and the
// SQLite3 ODBC driver, the file checked with SQLite's own shell.

#include <gtest/gtest.h>

#include "OdbcBoardDatabase.h"
#include "SqliteBoardFile.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::SqliteBoardFile;

const QString kQuery = u"select gbook from [config] "_s;

class OdbcSqliteTest : public ::testing::Test {
 protected:
  std::unique_ptr<BoardConnection> Open() {
    BoardWrite failure;
    auto connection = database.Open(u"Provider=SQLOLEDB;Password=;User ID=;Initial Catalog="_s +
                                        file.Path() + u";Data Source=local"_s,
                                    SqliteBoardFile::Driver(), &failure);
    EXPECT_NE(connection, nullptr) << failure.detail.toStdString();
    return connection;
  }

  SqliteBoardFile file;
  OdbcBoardDatabase database;
};

TEST_F(OdbcSqliteTest, NoRowNullAndTheCompareAndSwap) {
  auto connection = Open();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->Read(kQuery).status, BoardStatus::NoRow);
  EXPECT_EQ(connection->Replace(u"config"_s, u"gbook"_s, 1, {}, true, u"x"_s).status,
            BoardStatus::Changed);

  ASSERT_TRUE(file.Execute(u"insert into config values (null)"_s));
  const BoardRead null = connection->ReadRow(u"config"_s, u"gbook"_s);
  EXPECT_EQ(null.status, BoardStatus::Ok);
  EXPECT_TRUE(null.isNull);
  EXPECT_EQ(null.text, u""_s);
  ASSERT_EQ(null.row, 1);

  // The value read last is no longer NULL: a write still expecting NULL, or
  // expecting some other text, stores nothing.
  EXPECT_EQ(connection->Replace(u"config"_s, u"gbook"_s, 1, {}, true, u"first"_s).status,
            BoardStatus::Ok);
  EXPECT_EQ(connection->Replace(u"config"_s, u"gbook"_s, 1, {}, true, u"lost"_s).status,
            BoardStatus::Changed);
  EXPECT_EQ(connection->Replace(u"config"_s, u"gbook"_s, 1, u"firs"_s, false, u"lost"_s).status,
            BoardStatus::Changed);
  EXPECT_EQ(connection->Replace(u"config"_s, u"gbook"_s, 1, u"first"_s, false, u"second"_s).status,
            BoardStatus::Ok);
  EXPECT_EQ(file.StoredUtf8(), (std::vector<std::optional<QByteArray>>{"second"}));
}

// Longer than one read chunk, with Chinese text, a character outside the
// Basic Multilingual Plane across every chunk edge, CR LF and a quote that
// would end an SQL literal: stored as UTF-8 and read back unchanged.
TEST_F(OdbcSqliteTest, LongWideTextRoundTripsUnchanged) {
  ASSERT_TRUE(file.Execute(u"insert into config values ('')"_s));
  QString value;
  while (value.size() < 54000) value += u"留言板\r\n😀'; x"_s;
  auto connection = Open();
  ASSERT_NE(connection, nullptr);
  ASSERT_EQ(connection->Replace(u"config"_s, u"gbook"_s, 1, u""_s, false, value).status,
            BoardStatus::Ok);
  EXPECT_EQ(file.StoredUtf8(), (std::vector<std::optional<QByteArray>>{value.toUtf8()}));
  const BoardRead read = Open()->Read(kQuery);
  EXPECT_EQ(read.status, BoardStatus::Ok);
  EXPECT_EQ(read.text, value);
}

TEST_F(OdbcSqliteTest, RefusesNamesThatWouldLeaveTheBrackets) {
  ASSERT_TRUE(file.Execute(u"insert into config values ('a')"_s));
  auto connection = Open();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->Replace(u"config] set gbook='x' --"_s, u"gbook"_s, 1, u"a"_s, false, u"b"_s)
                .status,
            BoardStatus::Failed);
  EXPECT_EQ(file.StoredUtf8(), (std::vector<std::optional<QByteArray>>{"a"}));
}

TEST_F(OdbcSqliteTest, AQueryThatFailsSaysWhy) {
  auto connection = Open();
  ASSERT_NE(connection, nullptr);
  const BoardRead read = connection->Read(u"select gbook from [nosuchtable] "_s);
  EXPECT_EQ(read.status, BoardStatus::Failed);
  EXPECT_FALSE(read.detail.isEmpty());
}

}  // namespace
}  // namespace kestrune
