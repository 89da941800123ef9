// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "OdbcConnectionString.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// The board's OLE DB keys become the driver's own keys; whatever the
// password holds, it stays one braced value the driver reads back as typed.
TEST(OdbcConnectionString, MapsTheBoardKeysOntoTheDriver) {
  // Each row is one full conversion, compared as a whole string, so the order of the keys and the
  // absence of Provider and Persist Security Info are checked along with the values.
  const struct {
    const char* name;
    // Quotes here are undone by the parser: "a;b}c=d" keeps its ";" because it is quoted, and "
    // x""y' " yields a blank, x, one double quote, y, an apostrophe and a blank, since quoted
    // values are not trimmed.
    QString oleDb;
    // Empty selects FreeTDS. Lower-case freetds matches too but keeps its spelling in the output,
    // while SQLite3 takes the other branch, where "db1,1433" is not split and no TDS keys are
    // added.
    QString driver;
    // The password a;b}c=d becomes {a;b}}c=d}, and an empty one becomes {}, because PWD is braced
    // without asking NeedsBraces().
    QString odbc;
  } rows[] = {
      {"plain host",
       u"Provider=SQLOLEDB;Password=pw;Persist Security Info=False;User ID=board;"
       u"Initial Catalog=office;Data Source=db1"_s,
       u"FreeTDS"_s,
       u"Driver={FreeTDS};Server=db1;Database=office;UID=board;PWD={pw};TDS_Version=7.4;"
       u"ClientCharset=UTF-8"_s},
      {"host,port",
       u"Provider=SQLOLEDB;Password=pw;Persist Security Info=False;User ID=board;"
       u"Initial Catalog=office;Data Source=10.0.0.5,14330"_s,
       u""_s,
       u"Driver={FreeTDS};Server=10.0.0.5;Port=14330;Database=office;UID=board;PWD={pw};"
       u"TDS_Version=7.4;ClientCharset=UTF-8"_s},
      {"host\\instance",
       u"Provider=SQLOLEDB;Password=pw;Persist Security Info=False;User ID=board;"
       u"Initial Catalog=office;Data Source=db1\\SQLEXPRESS"_s,
       u"freetds"_s,
       u"Driver={freetds};Server=db1\\SQLEXPRESS;Database=office;UID=board;PWD={pw};"
       u"TDS_Version=7.4;ClientCharset=UTF-8"_s},
      {"; } = in the password",
       u"Provider=SQLOLEDB;Password=\"a;b}c=d\";Persist Security Info=False;User ID=board;"
       u"Initial Catalog=office;Data Source=db1"_s,
       u"FreeTDS"_s,
       u"Driver={FreeTDS};Server=db1;Database=office;UID=board;PWD={a;b}}c=d};"
       u"TDS_Version=7.4;ClientCharset=UTF-8"_s},
      {"quotes and blanks in the password",
       u"Provider=SQLOLEDB;Password=\" x\"\"y' \";Persist Security Info=False;User ID=board;"
       u"Initial Catalog=office;Data Source=db1"_s,
       u"FreeTDS"_s,
       u"Driver={FreeTDS};Server=db1;Database=office;UID=board;PWD={ x\"y' };"
       u"TDS_Version=7.4;ClientCharset=UTF-8"_s},
      {"a password that tries to add a key",
       u"Provider=SQLOLEDB;Password=\"x};Server=evil\";Persist Security Info=False;"
       u"User ID=board;Initial Catalog=office;Data Source=db1"_s,
       u"FreeTDS"_s,
       u"Driver={FreeTDS};Server=db1;Database=office;UID=board;PWD={x}};Server=evil};"
       u"TDS_Version=7.4;ClientCharset=UTF-8"_s},
      {"empty password",
       u"Provider=SQLOLEDB;Password=;Persist Security Info=False;User ID=board;"
       u"Initial Catalog=office;Data Source=db1"_s,
       u"FreeTDS"_s,
       u"Driver={FreeTDS};Server=db1;Database=office;UID=board;PWD={};TDS_Version=7.4;"
       u"ClientCharset=UTF-8"_s},
      {"another driver takes the values as they are",
       u"Provider=SQLOLEDB;Password=pw;Persist Security Info=False;User ID=board;"
       u"Initial Catalog=/var/board.db;Data Source=db1,1433"_s,
       u"SQLite3"_s,
       u"Driver={SQLite3};Server=db1,1433;Database=/var/board.db;UID=board;PWD={pw}"_s},
      {"a catalog with ; is braced",
       u"Provider=SQLOLEDB;Password=pw;Persist Security Info=False;User ID=board;"
       u"Initial Catalog=\"of;fice\";Data Source=db1"_s,
       u"FreeTDS"_s,
       u"Driver={FreeTDS};Server=db1;Database={of;fice};UID=board;PWD={pw};TDS_Version=7.4;"
       u"ClientCharset=UTF-8"_s},
  };
  for (const auto& row : rows) {
    // A failed row does not stop the loop; its name tells which one it was.
    EXPECT_EQ(OdbcConnectionString(row.oleDb, row.driver), row.odbc) << row.name;
  }
}

// "junk" and the empty segment after it each meet a ";" before the next "=", so they leave no pair
// and three remain.
TEST(OdbcConnectionString, ParsesKeysWithoutCaseAndSkipsJunk) {
  const auto pairs =
      ParseOleDbConnectionString(u" Data Source = db1 ;junk;;USER ID='it''s';Password=\"\""_s);
  // Stops the test here on a wrong count, since the lines below index the list.
  ASSERT_EQ(pairs.size(), 3);
  EXPECT_EQ(pairs[0], (QPair<QString, QString>{u"data source"_s, u"db1"_s}));
  EXPECT_EQ(pairs[1], (QPair<QString, QString>{u"user id"_s, u"it's"_s}));
  // The second quote is the last character, so it cannot be half of a doubled one and closes the
  // value. An empty value still makes a pair.
  EXPECT_EQ(pairs[2], (QPair<QString, QString>{u"password"_s, u""_s}));
}

}  // namespace
}  // namespace kestrune
