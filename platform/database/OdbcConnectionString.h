// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the board's OLE DB style connection string into the keys of an
// ODBC driver.  FreeTDS silently ignores keys it does not know, so the
// OLE DB names have to be translated rather than passed on.

#include <QList>
#include <QPair>
#include <QString>

namespace kestrune {

// The key=value pairs of an OLE DB connection string, in order, with the
// quoting undone: a value in '...' or "..." (the quote doubled inside) may
// hold ";".  Keys are trimmed and lower-cased; a pair without "=" is dropped.
QList<QPair<QString, QString>> ParseOleDbConnectionString(const QString& connectionString);

// The ODBC connection string for `driver`.  For FreeTDS: Driver, Server and
// Port from Data Source ("host", "host,port" or "host\instance"), Database,
// UID, PWD, TDS_Version=7.4 and ClientCharset=UTF-8; for any other driver
// Driver, Server (Data Source as it is), Database, UID and PWD.  PWD is
// always braced with "}" doubled; other values are braced when they hold
// ";", "{", "}", "=" or blanks at their ends.  An empty driver means FreeTDS.
QString OdbcConnectionString(const QString& connectionString, const QString& driver);

}  // namespace kestrune
