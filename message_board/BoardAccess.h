// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's two database operations, each on a connection of its own
// that is let go when it returns.

#include <QString>

#include "BoardDatabase.h"

namespace kestrune {

// Where the board lives: the four connection settings and the ODBC driver.
struct BoardLocation {
  QString dataSource;
  QString catalog;
  QString userId;
  QString password;
  QString driver;
};

// The board as stored: the value of the first row the board query returns;
// NULL and a table without a row both read as an empty board (status Ok and
// NoRow).  Any other failure is in status and detail.
BoardRead ReadBoard(BoardDatabase& database, const BoardLocation& location);

// Puts the entry of `message` stamped `dateTime` (GeneralDateTime) in front
// of the board, as one compare-and-swap: the board is read, the new value
// built from it and written only while the stored value is still the one
// read.  A stored value that never compares equal to what it reads as (text
// the driver cannot decode losslessly) is replaced under the database's
// write lock instead, while it still reads the same.  Ok: stored.  TooLong:
// the message is over kMaxMessageLength, no connection made.  Changed:
// another post came first, nothing stored.  NoRow: the table has no row,
// nothing stored.
BoardWrite PostEntry(BoardDatabase& database, const BoardLocation& location,
                     const QString& dateTime, const QString& message);

}  // namespace kestrune
