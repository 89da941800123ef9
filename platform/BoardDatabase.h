// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message board's database: one text value in one column of one table,
// read whole and replaced by a compare-and-swap.  Each operation of the
// board opens its own connection and lets it go when done.

#include <QString>
#include <memory>

namespace kestrune {

// How a database call ended.  Unreachable covers a refused or timed-out
// connection; Changed means the value was no longer the one read.
// BadSetting: a connection value the driver cannot be given unchanged, the
// detail naming its key; nothing was sent.  TooLong: a message over the
// board's limit, refused before any connection.
enum class BoardStatus {
  Ok,
  Unreachable,
  LoginRefused,
  NoRow,
  Changed,
  Failed,
  BadSetting,
  TooLong
};

// A value read, or why there is none.  A NULL value reads as isNull with an
// empty text.  detail holds the driver's own words (SQLSTATE and message)
// when a call failed; it never holds the password.
struct BoardRead {
  BoardStatus status = BoardStatus::Failed;
  QString text;
  bool isNull = false;
  QString detail;
};

struct BoardWrite {
  BoardStatus status = BoardStatus::Failed;
  QString detail;
};

// One open connection.  Every call returns within the driver's timeouts.
class BoardConnection {
 public:
  virtual ~BoardConnection() = default;
  // The first column of the first row `query` returns, read whole, through
  // a keyset cursor with read-only locking.  NoRow when it returns none.
  virtual BoardRead Read(const QString& query) = 0;
  // Sets `column` of `table` to `value` in the rows where it still holds
  // `expected` (NULL when expectedIsNull).  Ok when a row changed; Changed
  // when none held it any more.  Names holding "]" are refused (Failed).
  virtual BoardWrite Replace(const QString& table, const QString& column, const QString& expected,
                             bool expectedIsNull, const QString& value) = 0;
  // For a stored value that does not read back as it is stored (text the
  // driver cannot decode losslessly, so no compare with what was read can
  // match): in one transaction, takes the write lock on `table`, reads
  // `query` again and sets `column` in every row to `value` only when the
  // read still gives `expected`.  Ok, Changed, or why not.
  virtual BoardWrite ReplaceLocked(const QString& table, const QString& column,
                                   const QString& query, const QString& expected,
                                   const QString& value) = 0;
};

class BoardDatabase {
 public:
  virtual ~BoardDatabase() = default;
  // Opens a connection described by an OLE DB style `connectionString`
  // (Provider, Password, User ID, Initial Catalog, Data Source) through the
  // ODBC driver named `driver`.  On failure returns nullptr and, when
  // `failure` is given, sets it to the reason.  May be called from a worker
  // thread while the window's thread waits.
  virtual std::unique_ptr<BoardConnection> Open(const QString& connectionString,
                                                const QString& driver,
                                                BoardWrite* failure = nullptr) = 0;
};

}  // namespace kestrune
