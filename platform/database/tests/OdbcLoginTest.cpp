// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "OdbcLogin.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Checks the text side of a login, with no driver involved: connection strings are parsed, split
// into data source keys, user and password, or refused. This helper quotes each value and doubles
// the quotes inside, the reverse of what the parser undoes, so semicolons, line breaks and blanks
// at the ends reach the checks intact. An accepted user or password can therefore be compared with
// the raw value that went in.
QString OleDb(const QString& password, const QString& user, const QString& catalog,
              const QString& dataSource) {
  const auto quoted = [](QString value) {
    value.replace(u"\""_s, u"\"\""_s);
    return u"\""_s + value + u"\""_s;
  };
  return u"Provider=SQLOLEDB;Password="_s + quoted(password) +
         u";Persist Security Info=False;User ID="_s + quoted(user) + u";Initial Catalog="_s +
         quoted(catalog) + u";Data Source="_s + quoted(dataSource);
}

TEST(OdbcLogin, ParsesKeysWithoutCaseAndSkipsJunk) {
  // Covers blanks around a key and value, a segment without "=", an empty segment, a doubled
  // apostrophe and an empty quoted value.
  const auto pairs =
      ParseOleDbConnectionString(u" Data Source = db1 ;junk;;USER ID='it''s';Password=\"\""_s);
  ASSERT_EQ(pairs.size(), 3);
  EXPECT_EQ(pairs[0], (QPair<QString, QString>{u"data source"_s, u"db1"_s}));
  EXPECT_EQ(pairs[1], (QPair<QString, QString>{u"user id"_s, u"it's"_s}));
  EXPECT_EQ(pairs[2], (QPair<QString, QString>{u"password"_s, u""_s}));
}

TEST(OdbcLogin, OtherDriversGetTheValuesAsTheyAre) {
  const OdbcLoginOrRefusal result =
      OdbcLoginFor(OleDb(u"pw"_s, u"board"_s, u"/var/board.db"_s, u"db1,1433"_s), u"SQLite3"_s);
  ASSERT_TRUE(result.login);
  // The comma stays in Server and no Port or TDS key appears. The list is compared whole, so it
  // also shows that user and password are not among the keys.
  EXPECT_EQ(result.login->keys,
            (QList<QPair<QString, QString>>{{u"Driver"_s, u"SQLite3"_s},
                                            {u"Server"_s, u"db1,1433"_s},
                                            {u"Database"_s, u"/var/board.db"_s}}));
  // Driver is the first key, so front() shows what an empty driver name turned into.
  EXPECT_EQ(OdbcLoginFor(OleDb(u"pw"_s, u"board"_s, u"office"_s, u"db1"_s), u""_s)
                .login->keys.front()
                .second,
            u"FreeTDS"_s);
}

// Each driver gets the keys it reads: FreeTDS, named or as its library,
// the host and port apart with its protocol version and character set;
// Microsoft's driver the data source as written.
TEST(OdbcLogin, EachSqlServerDriverGetsItsOwnKeys) {
  using Keys = QList<QPair<QString, QString>>;
  const QString connection = OleDb(u"pw"_s, u"board"_s, u"工单"_s, u"db1,1433"_s);
  const auto freeTds = [](const QString& driver) {
    return Keys{{u"Driver"_s, driver},        {u"Server"_s, u"db1"_s},
                {u"Port"_s, u"1433"_s},       {u"Database"_s, u"工单"_s},
                {u"TDS_Version"_s, u"7.4"_s}, {u"ClientCharset"_s, u"UTF-8"_s}};
  };
  const struct {
    const char* name;
    QString driver;
    Keys keys;
  } rows[] = {
      {"FreeTDS", u"FreeTDS"_s, freeTds(u"FreeTDS"_s)},
      {"FreeTDS in lower case", u"freetds"_s, freeTds(u"freetds"_s)},
      {"FreeTDS's library", u"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"_s,
       freeTds(u"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"_s)},
      {"Microsoft's driver",
       u"ODBC Driver 18 for SQL Server"_s,
       {{u"Driver"_s, u"ODBC Driver 18 for SQL Server"_s},
        {u"Server"_s, u"db1,1433"_s},
        {u"Database"_s, u"工单"_s}}},
      {"Microsoft's library",
       u"/opt/microsoft/msodbcsql18/lib64/libmsodbcsql-18.5.so.1.1"_s,
       {{u"Driver"_s, u"/opt/microsoft/msodbcsql18/lib64/libmsodbcsql-18.5.so.1.1"_s},
        {u"Server"_s, u"db1,1433"_s},
        {u"Database"_s, u"工单"_s}}},
  };
  for (const auto& row : rows) {
    const OdbcLoginOrRefusal result = OdbcLoginFor(connection, row.driver);
    ASSERT_TRUE(result.login) << row.name;
    EXPECT_EQ(result.login->keys, row.keys) << row.name;
    EXPECT_EQ(result.login->user, u"board"_s) << row.name;
    EXPECT_EQ(result.login->password, u"pw"_s) << row.name;
  }
  const OdbcLoginOrRefusal instance =
      OdbcLoginFor(OleDb(u"pw"_s, u"board"_s, u"db"_s, u"dbserver\\SQLEXPRESS"_s),
                   u"ODBC Driver 18 for SQL Server"_s);
  ASSERT_TRUE(instance.login);
  EXPECT_EQ(instance.login->keys[1],
            (QPair<QString, QString>{u"Server"_s, u"dbserver\\SQLEXPRESS"_s}));
}

// What no driver can be given unchanged is refused, naming the key; the
// user and the password go to SQLConnect and may hold line breaks and
// blanks, a data source's keys may not.
TEST(OdbcLogin, RefusesWhatCannotBeCarried) {
  const QString nul(QChar(u'\0'));
  // One byte per letter in UTF-8, so this is one past the limit of 500.
  const QString tooLong(501, u'x');
  const struct {
    const char* name;
    // A refused row has just one bad value, so the order of the checks cannot change which key is
    // named.
    QString password, user, catalog, dataSource, driver;
    // The last row is accepted right at the limit: 166 characters of three bytes are 498, and ";x"
    // makes 500.
    QString refused;  // "" when accepted
  } rows[] = {
      {"NUL in the password", u"ab"_s + nul + u"cd"_s, u"u"_s, u"db"_s, u"h"_s, u"FreeTDS"_s,
       u"Password"_s},
      {"NUL in the user", u"p"_s, u"u"_s + nul, u"db"_s, u"h"_s, u"FreeTDS"_s, u"User ID"_s},
      {"NUL in the catalog", u"p"_s, u"u"_s, nul + u"db"_s, u"h"_s, u"FreeTDS"_s,
       u"Initial Catalog"_s},
      {"line break in the server", u"p"_s, u"u"_s, u"db"_s, u"h\nPort=1"_s, u"FreeTDS"_s,
       u"Data Source"_s},
      {"CR in the catalog", u"p"_s, u"u"_s, u"db\rx"_s, u"h"_s, u"FreeTDS"_s, u"Initial Catalog"_s},
      {"blank at the catalog's end", u"p"_s, u"u"_s, u"db "_s, u"h"_s, u"FreeTDS"_s,
       u"Initial Catalog"_s},
      {"line break in the driver", u"p"_s, u"u"_s, u"db"_s, u"h"_s, u"FreeTDS\nX=1"_s, u"Driver"_s},
      {"over 500 bytes", u"p"_s, u"u"_s, tooLong, u"h"_s, u"FreeTDS"_s, u"Initial Catalog"_s},
      {"password over 32767", QString(32768, u'p'), u"u"_s, u"db"_s, u"h"_s, u"FreeTDS"_s,
       u"Password"_s},
      {"line breaks and blanks in user and password", u" a\r\nb "_s, u" u\n"_s, u"db"_s, u"h"_s,
       u"FreeTDS"_s, u""_s},
      {"500 bytes of Chinese and ; in the catalog", u"p"_s, u"u"_s, QString(166, u'库') + u";x"_s,
       u"h"_s, u"FreeTDS"_s, u""_s},
  };
  for (const auto& row : rows) {
    const OdbcLoginOrRefusal result =
        OdbcLoginFor(OleDb(row.password, row.user, row.catalog, row.dataSource), row.driver);
    EXPECT_EQ(result.refusedKey, row.refused) << row.name;
    // A result holds either a login or a refused key, not both.
    EXPECT_EQ(result.login.has_value(), row.refused.isEmpty()) << row.name;
    if (result.login) {
      // Compared with the raw input, so trimming " a\r\nb " or changing its line break would fail
      // here.
      EXPECT_EQ(result.login->password, row.password) << row.name;
      EXPECT_EQ(result.login->user, row.user) << row.name;
    }
  }
}

}  // namespace
}  // namespace kestrune
