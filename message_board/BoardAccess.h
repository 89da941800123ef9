// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's two database operations, each on a connection of its own
// that is let go when it returns.

#include <QString>
#include <optional>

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

// What a post did, and what the database kept of it.
struct BoardPost {
  BoardStatus status = BoardStatus::Failed;
  QString detail;
  // The board as sent, and as read back right after an Ok write (nullopt
  // when it could not be read back from the same row).
  QString sent;
  std::optional<QString> kept;
  // The entry put in front (header and message), as sent.
  QString entry;
  // The older board did not read back as stored, so it was written back as
  // the driver read it: what the driver could not decode is lost.
  bool rewroteUnreadable = false;
};

// Puts the entry of `message` stamped `dateTime` (GeneralDateTime) in front
// of the board, as one compare-and-swap on the board's row alone: the first
// row is read with its key, the new value built from it and written to that
// row only while it still holds the value read.  A stored value that never
// compares equal to what it reads as (text the driver cannot decode
// losslessly) is replaced under the database's write lock instead, while
// that row still reads the same.  Then the row is read back.  Ok: stored
// (see kept).  TooLong: the message is over kMaxMessageLength, no
// connection made.  Changed: another post came first, nothing stored.
// NoRow: the table has no row, nothing stored.
BoardPost PostEntry(BoardDatabase& database, const BoardLocation& location, const QString& dateTime,
                    const QString& message);

}  // namespace kestrune
