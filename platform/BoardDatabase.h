// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message board's database: one text value in one column of one table,
// read whole and replaced by a compare-and-swap.  Each operation of the
// board opens its own connection and lets it go when done.

#include <QString>
#include <memory>
#include <optional>

namespace kestrune {

// How a database call ended.  Unreachable covers a refused or timed-out
// connection; Changed means the value was no longer the one read.
// BadSetting: a connection value the driver cannot be given unchanged, the
// detail naming its key; nothing was sent.  TooLong: a message over the
// board's limit, refused before any connection.  Cancelled: the call was
// cancelled (BoardDatabase::Cancel) before it was done.
enum class BoardStatus {
  Ok,
  Unreachable,
  LoginRefused,
  NoRow,
  Changed,
  Failed,
  BadSetting,
  TooLong,
  Cancelled
};

// A value read, or why there is none.  A NULL value reads as isNull with an
// empty text.  detail holds the driver's own words (SQLSTATE and message)
// when a call failed; it never holds the password.  row: which row the
// value came from, when the read asked for it (ReadRow).
struct BoardRead {
  BoardStatus status = BoardStatus::Failed;
  QString text;
  bool isNull = false;
  QString detail;
  std::optional<qint64> row = std::nullopt;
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
  // `column` of the first row "select <column> from [<table>] " returns,
  // as Read gives it, with the row's key in `row`: the key the database
  // itself keeps for every row (SQL Server's physical row locator, SQLite's
  // rowid), so that a table without a key column of its own still names
  // its rows.  Failed, with a detail, for a database that has no such key.
  virtual BoardRead ReadRow(const QString& table, const QString& column) = 0;
  // Sets `column` of the one row `row` (a key ReadRow gave) of `table` to
  // `value` if it still holds `expected` (NULL when expectedIsNull).  Ok
  // when it changed; Changed when it no longer held that (or is gone).
  // Every other row is left alone.  Names holding "]" are refused (Failed).
  virtual BoardWrite Replace(const QString& table, const QString& column, qint64 row,
                             const QString& expected, bool expectedIsNull,
                             const QString& value) = 0;
  // For a stored value that does not read back as it is stored (text the
  // driver cannot decode losslessly, so no compare with what was read can
  // match): in one transaction, takes the write lock on the row `row`,
  // reads the board's first row again and sets `column` of that row alone
  // to `value` only when it is still the row `row` and still reads as
  // `expected`.  Ok, Changed, or why not.
  virtual BoardWrite ReplaceLocked(const QString& table, const QString& column, qint64 row,
                                   const QString& expected, const QString& value) = 0;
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
  // Cancels what runs now on the connections opened (or being opened)
  // before this call, and makes their every later call answer Cancelled at
  // once; connections opened after it are not touched.  Safe to call from
  // any thread while another waits in a call.  A login under way cannot
  // be cancelled: it ends within the login timeout.
  virtual void Cancel() {}
  // Removes at once what this run keeps on disk for the database (the data
  // source's folder), for a program that ends without waiting for a call
  // that does not return.
  virtual void RemoveRunFiles() {}
};

}  // namespace kestrune
