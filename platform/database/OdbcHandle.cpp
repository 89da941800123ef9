// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdbcHandle.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "OdbcText.h"

namespace kestrune {

using namespace Qt::StringLiterals;

// Owns one ODBC handle from allocation to release and reads the diagnostic records the driver
// manager keeps for it. A failed allocation leaves the handle null, which the destructor and both
// record loops take as nothing to do.
OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
  if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_))) handle_ = nullptr;
}

OdbcHandle::~OdbcHandle() {
  if (handle_ == nullptr) return;
  // A connection handle cannot be freed while connected. If it never connected, this call only
  // returns an error, which is ignored.
  if (type_ == SQL_HANDLE_DBC) SQLDisconnect(handle_);
  SQLFreeHandle(type_, handle_);
}

QString OdbcHandle::Diagnostics() const {
  QStringList records;
  for (SQLSMALLINT record = 1; Valid(); ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    std::vector<SQLWCHAR> message(1024);
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRecW(type_, handle_, record, state, &native, message.data(),
                                        static_cast<SQLSMALLINT>(message.size()), &length);
    if (!SQL_SUCCEEDED(rc)) break;
    // `length` is the full message length even when the text was cut to fit, so it is capped at
    // 1023 units, leaving out the terminator.
    const qsizetype units = std::min<qsizetype>(length, message.size() - 1);
    records << u"["_s + FromWide(state, 5) + u"] "_s + FromWide(message.data(), units);
  }
  return records.join(u"; "_s);
}

BoardStatus OdbcHandle::Classify(BoardStatus otherwise) const {
  // A refused login also reports the connection as failed: it wins.
  bool unreachable = false;
  for (SQLSMALLINT record = 1; Valid(); ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[2];
    SQLSMALLINT length = 0;
    // Only the state and native code are wanted. The cut message gives SQL_SUCCESS_WITH_INFO,
    // which still counts as success.
    const SQLRETURN rc =
        SQLGetDiagRecW(type_, handle_, record, state, &native, message, 2, &length);
    if (!SQL_SUCCEEDED(rc)) break;
    const QString code = FromWide(state, 5);
    // 18456: SQL Server's "Login failed for user".
    if (code.startsWith(u"28"_s) || native == 18456) return BoardStatus::LoginRefused;
    if (code.startsWith(u"08"_s) || code.startsWith(u"HYT"_s)) unreachable = true;
  }
  return unreachable ? BoardStatus::Unreachable : otherwise;
}

}  // namespace kestrune
