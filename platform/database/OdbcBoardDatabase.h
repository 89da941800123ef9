// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board database over unixODBC, with the wide functions and UTF-16
// data only (narrow calls garble Chinese text through FreeTDS).  Logins and
// statements give up after a few seconds, so a server that accepts a
// connection and never answers cannot hold a caller for minutes.
//
// The connection's keys go into a data source of the program's own, in an
// odbc.ini that only this user can read, in a folder made for this process
// with its first connection (PrivateOdbcIni; ODBCINI points there from the
// program's start, before any thread runs), written for each connection
// and removed as soon as the driver has read it; the user and password go
// to SQLConnect on their own.  The file holds no password.  The driver a
// connection loaded stays loaded for the run.  A named instance's port is
// asked of the SQL Server Browser here, within the login timeout, and
// given to FreeTDS with the host.

#include <memory>

#include "BoardDatabase.h"

namespace kestrune {

class OdbcCancel;
class OdbcHandle;

class OdbcBoardDatabase : public BoardDatabase {
 public:
  // Seconds a login and a statement may take, unless told otherwise.
  static constexpr int kTimeoutSeconds = 5;

  // Timeouts in whole seconds, at least 1.
  explicit OdbcBoardDatabase(int loginTimeoutSeconds = kTimeoutSeconds,
                             int queryTimeoutSeconds = kTimeoutSeconds);
  ~OdbcBoardDatabase() override;

  // Safe to call from any one thread at a time per connection; opening is
  // serialised across the process, since every open rewrites the one data
  // source the driver then reads.
  std::unique_ptr<BoardConnection> Open(const QString& connectionString, const QString& driver,
                                        BoardWrite* failure = nullptr) override;
  // SQLCancel for each statement running; see BoardDatabase.
  void Cancel() override;
  void RemoveRunFiles() override;

  // The UDP port of the SQL Server Browser asked for a named instance's
  // port ("host\instance"): 1434, unless a test's own Browser stands in.
  static int& BrowserPort();

 private:
  std::shared_ptr<OdbcHandle> environment_;
  std::shared_ptr<OdbcCancel> cancel_;
  int loginTimeoutSeconds_;
  int queryTimeoutSeconds_;
};

}  // namespace kestrune
