// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board database over unixODBC, with the wide functions and UTF-16
// data only (narrow calls garble Chinese text through FreeTDS).  Logins and
// statements give up after five seconds, so a server that accepts a
// connection and never answers cannot hold the window for minutes.

#include <memory>

#include "BoardDatabase.h"

namespace kestrune {

class OdbcHandle;

class OdbcBoardDatabase : public BoardDatabase {
 public:
  // Seconds a login and a statement may take.
  static constexpr int kTimeoutSeconds = 5;

  OdbcBoardDatabase();
  ~OdbcBoardDatabase() override;

  std::unique_ptr<BoardConnection> Open(const QString& connectionString, const QString& driver,
                                        BoardWrite* failure = nullptr) override;

 private:
  std::shared_ptr<OdbcHandle> environment_;
};

}  // namespace kestrune
