// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open ODBC connection to the board's database.

#include <memory>

#include "BoardDatabase.h"
#include "OdbcHandle.h"

namespace kestrune {

class OdbcBoardConnection : public BoardConnection {
 public:
  // Takes an opened connection handle; `environment` outlives it.
  OdbcBoardConnection(std::shared_ptr<OdbcHandle> environment, OdbcHandle connection,
                      int timeoutSeconds);

  BoardRead Read(const QString& query) override;
  BoardWrite Replace(const QString& table, const QString& column, const QString& expected,
                     bool expectedIsNull, const QString& value) override;
  BoardWrite ReplaceLocked(const QString& table, const QString& column, const QString& query,
                           const QString& expected, const QString& value) override;

 private:
  OdbcHandle Statement();
  // SQL Server cannot compare text columns with "=".
  bool IsSqlServer();
  // Makes sure SQL Server sends text values whole, once per connection:
  // Ok, or why not with the driver's words in `detail`.
  BoardStatus WholeValues(QString& detail);

  std::shared_ptr<OdbcHandle> environment_;
  OdbcHandle connection_;
  int timeoutSeconds_;
  bool wholeValues_ = false;
};

}  // namespace kestrune
