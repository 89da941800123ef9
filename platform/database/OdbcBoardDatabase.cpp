// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdbcBoardDatabase.h"

#include "OdbcBoardConnection.h"
#include "OdbcConnectionString.h"
#include "OdbcHandle.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

const SQLWCHAR* Wide(const QString& text) {
  return reinterpret_cast<const SQLWCHAR*>(text.utf16());
}

void Fail(BoardWrite* failure, BoardStatus status, const QString& detail) {
  if (failure) *failure = {status, detail};
}

}  // namespace

OdbcBoardDatabase::OdbcBoardDatabase()
    : environment_(std::make_shared<OdbcHandle>(SQL_HANDLE_ENV, nullptr)) {
  if (environment_->Valid()) {
    SQLSetEnvAttr(environment_->Get(), SQL_ATTR_ODBC_VERSION,
                  reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  }
}

OdbcBoardDatabase::~OdbcBoardDatabase() = default;

std::unique_ptr<BoardConnection> OdbcBoardDatabase::Open(const QString& connectionString,
                                                         const QString& driver,
                                                         BoardWrite* failure) {
  if (!environment_->Valid()) {
    Fail(failure, BoardStatus::Failed, u"ODBC environment unavailable"_s);
    return nullptr;
  }
  OdbcHandle connection(SQL_HANDLE_DBC, environment_->Get());
  if (!connection.Valid()) {
    Fail(failure, BoardStatus::Failed, environment_->Diagnostics());
    return nullptr;
  }
  const auto seconds = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(kTimeoutSeconds));
  SQLSetConnectAttrW(connection.Get(), SQL_ATTR_LOGIN_TIMEOUT, seconds, 0);
  SQLSetConnectAttrW(connection.Get(), SQL_ATTR_CONNECTION_TIMEOUT, seconds, 0);

  // The string holds the password: it lives only in this call's memory and
  // never reaches a message, since the driver's diagnostics do not echo it.
  const QString odbc = OdbcConnectionString(connectionString, driver);
  const SQLRETURN rc =
      SQLDriverConnectW(connection.Get(), nullptr, const_cast<SQLWCHAR*>(Wide(odbc)), SQL_NTS,
                        nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    Fail(failure, connection.Classify(BoardStatus::Unreachable), connection.Diagnostics());
    return nullptr;
  }
  return std::make_unique<OdbcBoardConnection>(environment_, std::move(connection),
                                               kTimeoutSeconds);
}

}  // namespace kestrune
