// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An ODBC handle freed with its owner, and the driver's diagnostics for it.

#include <sql.h>
#include <sqlext.h>

#include <QString>
#include <utility>

#include "BoardDatabase.h"

namespace kestrune {

class OdbcHandle {
 public:
  OdbcHandle() = default;
  // Allocates a handle of `type` under `parent` (SQL_NULL_HANDLE for the
  // environment); Valid() tells whether that worked.
  OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
  ~OdbcHandle();
  OdbcHandle(OdbcHandle&& other) noexcept
      : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}
  OdbcHandle(const OdbcHandle&) = delete;
  OdbcHandle& operator=(const OdbcHandle&) = delete;
  OdbcHandle& operator=(OdbcHandle&&) = delete;

  bool Valid() const { return handle_ != nullptr; }
  SQLHANDLE Get() const { return handle_; }

  // "[SQLSTATE] message" for each diagnostic record, joined by "; ".
  QString Diagnostics() const;
  // What the records say happened: Unreachable for connection and timeout
  // states, LoginRefused for an authorisation failure, else `otherwise`.
  BoardStatus Classify(BoardStatus otherwise) const;

 private:
  SQLSMALLINT type_ = 0;
  SQLHANDLE handle_ = nullptr;
};

}  // namespace kestrune
