// SPDX-License-Identifier: GPL-3.0-or-later
// What a driver receives of the board's settings, from the settings to the
// wire: FreeTDS against a loopback server of the test's own that decodes
// the LOGIN7 record and refuses the login, and the SQLite driver asked to load a library through
// every field.  Every value either arrives exactly as set or is refused,
// naming its setting, before anything is sent.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "BoardAccess.h"
#include "OdbcBoardDatabase.h"
#include "SqliteBoardFile.h"
#include "TdsLoginListener.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::SqliteBoardFile;
using testing::TdsLoginListener;

// A port that must never be reached; "{port}" in a value stands for it.
QString WithPort(QString value, int port) {
  return value.replace(u"{port}"_s, QString::number(port));
}

TEST(BoardLogin, FreeTdsReceivesEveryValueExactlyOrNothingIsSent) {
  const QString nul(QChar(u'\0'));
  const struct {
    const char* name;
    QString password;
    QString user;
    QString catalog;
    QString refused;  // the key named, or "" when the login must arrive
  } rows[] = {
      {"} in the password", u"ab}c"_s, u"board"_s, u"office"_s, {}},
      {"a password that names a port", u"p};Port={port};{"_s, u"board"_s, u"office"_s, {}},
      {"braces, ; and = everywhere", u"{x}=;y"_s, u"{u};=}"_s, u"of}};{fice"_s, {}},
      {"quotes", u"'\"\"'"_s, u"o'brien"_s, u"\"db\""_s, {}},
      {"a user that names a driver", u"pw"_s, u"u;Driver={SQLite3};Server=x"_s, u"office"_s, {}},
      {"a catalog that names a port", u"pw"_s, u"board"_s, u"db;Port={port};x=}"_s, {}},
      {"Chinese", u"密码ab}"_s, u"留言用户"_s, u"工单库"_s, {}},
      {"blanks and a line break in the password", u" a\r\nb "_s, u"board"_s, u"office"_s, {}},
      {"NUL in the password", u"ab"_s + nul + u"cd"_s, u"board"_s, u"office"_s, u"Password"_s},
      {"NUL in the user", u"pw"_s, u"bo"_s + nul + u"ard"_s, u"office"_s, u"User ID"_s},
      {"NUL in the catalog", u"pw"_s, u"board"_s, u"off"_s + nul + u"ice"_s, u"Initial Catalog"_s},
      {"line break in the catalog", u"pw"_s, u"board"_s, u"office\nPort={port}"_s,
       u"Initial Catalog"_s},
  };
  OdbcBoardDatabase database(1, 1);
  for (const auto& row : rows) {
    TdsLoginListener server;
    TdsLoginListener elsewhere;
    ASSERT_GT(server.Port(), 0);
    ASSERT_GT(elsewhere.Port(), 0);
    const BoardLocation location{u"127.0.0.1,"_s + QString::number(server.Port()),
                                 WithPort(row.catalog, elsewhere.Port()),
                                 WithPort(row.user, elsewhere.Port()),
                                 WithPort(row.password, elsewhere.Port()), u"FreeTDS"_s};
    const BoardRead read = ReadBoard(database, location);
    EXPECT_NE(read.status, BoardStatus::Ok) << row.name;
    EXPECT_EQ(elsewhere.Connections(), 0) << row.name;
    if (!row.refused.isEmpty()) {
      EXPECT_EQ(read.status, BoardStatus::BadSetting) << row.name;
      EXPECT_EQ(read.detail, row.refused) << row.name;
      EXPECT_EQ(server.Connections(), 0) << row.name;
      continue;
    }
    const auto logins = server.Logins();
    ASSERT_EQ(logins.size(), 1u) << row.name << ": " << server.Connections() << " "
                                 << read.detail.toStdString();
    EXPECT_EQ(read.status, BoardStatus::LoginRefused) << row.name;
    EXPECT_EQ(logins[0].password, location.password) << row.name;
    EXPECT_EQ(logins[0].user, location.userId) << row.name;
    EXPECT_EQ(logins[0].database, location.catalog) << row.name;
    EXPECT_EQ(logins[0].server, u"127.0.0.1"_s) << row.name;
    EXPECT_FALSE(read.detail.contains(location.password)) << row.name;
  }
}

// The data source's own forms: a port after a comma is the port dialled;
// text that tries to add a key stays part of the host name, which does not
// resolve, so nothing reaches either port.
TEST(BoardLogin, TheDataSourceNamesTheHostAndPortOnly) {
  TdsLoginListener server;
  TdsLoginListener elsewhere;
  OdbcBoardDatabase database(1, 1);
  const QString port = QString::number(server.Port());
  const QString other = QString::number(elsewhere.Port());
  ReadBoard(database, {u"127.0.0.1,"_s + port, u"office"_s, u"board"_s, u"pw"_s, u"FreeTDS"_s});
  ASSERT_EQ(server.Logins().size(), 1u);
  EXPECT_EQ(server.Logins()[0].port, server.Port());

  const BoardRead read = ReadBoard(database, {u"127.0.0.1;Port="_s + other + u","_s + port,
                                              u"office"_s, u"board"_s, u"pw"_s, u"FreeTDS"_s});
  EXPECT_NE(read.status, BoardStatus::Ok);
  EXPECT_EQ(elsewhere.Connections(), 0);
}

// The SQLite driver reads ";LoadExt=" from a connection string however the
// value is quoted; given through the board's settings it must load nothing.
// The probe is first loaded the driver's own way, to show it would tell.
TEST(BoardLogin, SqliteLoadsNoLibraryNamedInAnyField) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString probeFile = folder.filePath(u"loaded"_s);
  qputenv("KESTRUNE_LOAD_PROBE", probeFile.toUtf8());
  const QString library = QStringLiteral(KESTRUNE_LOAD_PROBE_LIBRARY);
  const QString load = u";LoadExt="_s + library + u";"_s;

  SqliteBoardFile file;
  ASSERT_TRUE(file.Execute(u"insert into config values ('board')"_s));
  {
    SqliteBoardFile control;
    ASSERT_TRUE(control.ExecuteWith(u";LoadExt="_s + library, u"select 1"_s) ||
                QFile::exists(probeFile));
    ASSERT_TRUE(QFile::exists(probeFile)) << "the probe does not show a load";
    QFile::remove(probeFile);
  }

  OdbcBoardDatabase database(1, 1);
  const BoardLocation plain{u"local"_s, file.Path(), u"user"_s, u"pw"_s, SqliteBoardFile::Driver()};
  const struct {
    const char* name;
    BoardLocation location;
  } rows[] = {
      {"password", {plain.dataSource, plain.catalog, plain.userId, load, plain.driver}},
      {"braced password",
       {plain.dataSource, plain.catalog, plain.userId, u"}"_s + load + u"{"_s, plain.driver}},
      {"user", {plain.dataSource, plain.catalog, load, plain.password, plain.driver}},
      {"data source", {load, plain.catalog, plain.userId, plain.password, plain.driver}},
      {"catalog",
       {plain.dataSource, plain.catalog + load, plain.userId, plain.password, plain.driver}},
      {"driver",
       {plain.dataSource, plain.catalog, plain.userId, plain.password, plain.driver + load}},
  };
  for (const auto& row : rows) {
    ReadBoard(database, row.location);
    EXPECT_FALSE(QFile::exists(probeFile)) << row.name;
    QFile::remove(probeFile);
  }
  // The board itself still reads with the password and user holding it.
  const BoardRead read =
      ReadBoard(database, {plain.dataSource, plain.catalog, load, load, plain.driver});
  EXPECT_EQ(read.status, BoardStatus::Ok) << read.detail.toStdString();
  EXPECT_EQ(read.text, u"board"_s);
  EXPECT_FALSE(QFile::exists(probeFile));
}

}  // namespace
}  // namespace kestrune
