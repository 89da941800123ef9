// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open ODBC connection to the board's database.

#include <memory>

#include "BoardDatabase.h"
#include "OdbcCancel.h"
#include "OdbcHandle.h"

namespace kestrune {

class OdbcBoardConnection : public BoardConnection {
 public:
  // Takes an opened connection handle; `environment` outlives it.  The
  // connection belongs to `generation` of `cancel`.
  OdbcBoardConnection(std::shared_ptr<OdbcHandle> environment, OdbcHandle connection,
                      int timeoutSeconds, std::shared_ptr<OdbcCancel> cancel, unsigned generation);

  BoardRead Read(const QString& query) override;
  BoardRead ReadRow(const QString& table, const QString& column) override;
  BoardWrite Replace(const QString& table, const QString& column, qint64 row,
                     const QString& expected, bool expectedIsNull, const QString& value) override;
  BoardWrite ReplaceLocked(const QString& table, const QString& column, qint64 row,
                           const QString& expected, const QString& value) override;

 private:
  OdbcHandle Statement();
  // Cancelled when this connection was cancelled, else what the
  // statement's diagnostics say (or `otherwise`).
  BoardStatus Why(const OdbcHandle& statement, BoardStatus otherwise) const;
  // The database's name as the driver reports it.
  QString DbmsName();
  // SQL Server cannot compare text columns with "=".
  bool IsSqlServer();
  // The expression that gives a row's key, empty for a database without one.
  QString RowKey();
  // The first column of the first row of `query` and, with `keyed`, the
  // whole number in its second column as the row's key.
  BoardRead ReadFirst(const QString& query, bool keyed);
  // Makes sure SQL Server sends text values whole, once per connection:
  // Ok, or why not with the driver's words in `detail`.
  BoardStatus WholeValues(QString& detail);

  std::shared_ptr<OdbcHandle> environment_;
  OdbcHandle connection_;
  int timeoutSeconds_;
  std::shared_ptr<OdbcCancel> cancel_;
  unsigned generation_;
  bool wholeValues_ = false;
};

}  // namespace kestrune
