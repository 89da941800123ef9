// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdbcBoardConnection.h"

#include <vector>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

const SQLWCHAR* Wide(const QString& text) {
  return reinterpret_cast<const SQLWCHAR*>(text.utf16());
}

// Binds `text` as a wide input parameter.  `text` and `length` must outlive
// the statement's execution.
SQLRETURN BindText(SQLHSTMT statement, SQLUSMALLINT number, const QString& text, SQLLEN& length) {
  length = static_cast<SQLLEN>(text.size() * sizeof(SQLWCHAR));
  const SQLULEN columnSize = std::max<SQLULEN>(1, static_cast<SQLULEN>(text.size()));
  return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WLONGVARCHAR,
                          columnSize, 0, const_cast<SQLWCHAR*>(Wide(text)), length, &length);
}

}  // namespace

OdbcBoardConnection::OdbcBoardConnection(std::shared_ptr<OdbcHandle> environment,
                                         OdbcHandle connection, int timeoutSeconds)
    : environment_(std::move(environment)),
      connection_(std::move(connection)),
      timeoutSeconds_(timeoutSeconds) {}

OdbcHandle OdbcBoardConnection::Statement() {
  OdbcHandle statement(SQL_HANDLE_STMT, connection_.Get());
  if (statement.Valid()) {
    SQLSetStmtAttrW(statement.Get(), SQL_ATTR_QUERY_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds_)), 0);
  }
  return statement;
}

bool OdbcBoardConnection::IsSqlServer() {
  SQLWCHAR name[128] = {};
  SQLSMALLINT bytes = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(connection_.Get(), SQL_DBMS_NAME, name, sizeof(name), &bytes))) {
    return false;
  }
  const qsizetype units = std::min<qsizetype>(bytes / sizeof(SQLWCHAR), 127);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(name), units)
      .contains(u"SQL Server"_s, Qt::CaseInsensitive);
}

BoardRead OdbcBoardConnection::Read(const QString& query) {
  OdbcHandle statement = Statement();
  if (!statement.Valid()) return {BoardStatus::Failed, {}, false, connection_.Diagnostics()};
  // A driver that has no keyset cursor substitutes the nearest it has and
  // says so with a warning; either way the value is the same.
  SQLSetStmtAttrW(statement.Get(), SQL_ATTR_CURSOR_TYPE,
                  reinterpret_cast<SQLPOINTER>(SQL_CURSOR_KEYSET_DRIVEN), 0);
  SQLSetStmtAttrW(statement.Get(), SQL_ATTR_CONCURRENCY,
                  reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);

  SQLRETURN rc = SQLExecDirectW(statement.Get(), const_cast<SQLWCHAR*>(Wide(query)), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    return {statement.Classify(BoardStatus::Failed), {}, false, statement.Diagnostics()};
  }
  rc = SQLFetch(statement.Get());
  if (rc == SQL_NO_DATA) return {BoardStatus::NoRow, {}, false, {}};
  if (!SQL_SUCCEEDED(rc)) {
    return {statement.Classify(BoardStatus::Failed), {}, false, statement.Diagnostics()};
  }

  // Read whole, a chunk at a time; each chunk ends in a terminating NUL.
  BoardRead read{BoardStatus::Ok, {}, false, {}};
  std::vector<SQLWCHAR> chunk(8192);
  const SQLLEN chunkBytes = static_cast<SQLLEN>(chunk.size() * sizeof(SQLWCHAR));
  for (;;) {
    SQLLEN indicator = 0;
    rc = SQLGetData(statement.Get(), 1, SQL_C_WCHAR, chunk.data(), chunkBytes, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) {
      return {statement.Classify(BoardStatus::Failed), {}, false, statement.Diagnostics()};
    }
    if (indicator == SQL_NULL_DATA) {
      read.isNull = true;
      break;
    }
    const bool full =
        rc == SQL_SUCCESS_WITH_INFO &&
        (indicator == SQL_NO_TOTAL || indicator > chunkBytes - SQLLEN(sizeof(SQLWCHAR)));
    const qsizetype units = full ? static_cast<qsizetype>(chunk.size() - 1)
                                 : static_cast<qsizetype>(indicator / SQLLEN(sizeof(SQLWCHAR)));
    read.text.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(chunk.data()), units));
    if (!full) break;
  }
  return read;
}

BoardWrite OdbcBoardConnection::Replace(const QString& table, const QString& column,
                                        const QString& expected, bool expectedIsNull,
                                        const QString& value) {
  if (table.isEmpty() || column.isEmpty() || table.contains(u']') || column.contains(u']')) {
    return {BoardStatus::Failed, u"invalid table or column name"_s};
  }
  const QString target = u"["_s + column + u"]"_s;
  QString sql = u"UPDATE ["_s + table + u"] SET "_s + target + u" = ? WHERE "_s;
  if (expectedIsNull) {
    sql += target + u" IS NULL"_s;
  } else if (IsSqlServer()) {
    sql += u"CAST("_s + target + u" AS nvarchar(max)) = CAST(? AS nvarchar(max))"_s;
  } else {
    sql += target + u" = ?"_s;
  }

  OdbcHandle statement = Statement();
  if (!statement.Valid()) return {BoardStatus::Failed, connection_.Diagnostics()};
  SQLRETURN rc = SQLPrepareW(statement.Get(), const_cast<SQLWCHAR*>(Wide(sql)), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) return {statement.Classify(BoardStatus::Failed), statement.Diagnostics()};
  SQLLEN valueLength = 0;
  SQLLEN expectedLength = 0;
  rc = BindText(statement.Get(), 1, value, valueLength);
  if (SQL_SUCCEEDED(rc) && !expectedIsNull)
    rc = BindText(statement.Get(), 2, expected, expectedLength);
  if (!SQL_SUCCEEDED(rc)) return {statement.Classify(BoardStatus::Failed), statement.Diagnostics()};

  rc = SQLExecute(statement.Get());
  // A searched update that matches no row answers SQL_NO_DATA.
  if (rc == SQL_NO_DATA) return {BoardStatus::Changed, {}};
  if (!SQL_SUCCEEDED(rc)) return {statement.Classify(BoardStatus::Failed), statement.Diagnostics()};
  SQLLEN rows = 0;
  if (!SQL_SUCCEEDED(SQLRowCount(statement.Get(), &rows))) {
    return {BoardStatus::Failed, statement.Diagnostics()};
  }
  return {rows > 0 ? BoardStatus::Ok : BoardStatus::Changed, {}};
}

}  // namespace kestrune
