// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the board's OLE DB style connection string into what an ODBC driver
// is given: the keys of a data source, written to a private odbc.ini, and
// the user and password, handed to SQLConnect apart from them.  No value is
// ever put into an ODBC connection string, whose quoting drivers read each
// their own way (FreeTDS ends a braced value at "};", the SQLite driver
// knows no braces), so no value can add, change or drop a key.

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace kestrune {

// The key=value pairs of an OLE DB connection string, in order, with the
// quoting undone: a value in '...' or "..." (the quote doubled inside) may
// hold ";".  Keys are trimmed and lower-cased; a pair without "=" is dropped.
QList<QPair<QString, QString>> ParseOleDbConnectionString(const QString& connectionString);

struct OdbcLogin {
  // The data source's keys, Driver first.  For FreeTDS (the name FreeTDS,
  // or a path to its libtdsodbc.so): Driver, Server and
  // Port from Data Source ("host" or "host,port"; "host\instance" is left
  // whole, for the instance's port to be looked up before the connect),
  // Database, TDS_Version=7.4, ClientCharset=UTF-8;
  // for any other driver Driver, Server (Data Source as it is, which
  // Microsoft's ODBC Driver for SQL Server reads as FreeTDS's Server and
  // Port), Database.
  QList<QPair<QString, QString>> keys;
  QString user;
  QString password;
};

// The login for `driver` (empty: FreeTDS), or, in `refusedKey`, the OLE DB
// key ("Data Source", "Initial Catalog", "User ID", "Password") or "Driver"
// whose value no driver can be given unchanged: a NUL anywhere (the driver
// interface ends strings there), more than 32767 code units; in the data source's keys also a line
// break or other control character, blanks at either end (an odbc.ini line
// holds neither), or more than 500 bytes of UTF-8.
struct OdbcLoginOrRefusal {
  std::optional<OdbcLogin> login;
  QString refusedKey;
};
OdbcLoginOrRefusal OdbcLoginFor(const QString& connectionString, const QString& driver);

}  // namespace kestrune
