// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdbcBoardConnection.h"

#include <algorithm>
#include <vector>

#include "OdbcText.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// The first read takes this many code units; the rest comes in one more
// read of the length the driver then reports.  Drivers convert the whole
// value again for each read (the SQLite driver does), so many small reads
// of a large value cost its square.
constexpr qsizetype kFirstReadUnits = 8192;
// No single read asks for more than this, whatever length a driver reports.
constexpr qsizetype kMaxReadUnits = qsizetype(1) << 28;

bool ValidName(const QString& name) {
  return !name.isEmpty() && !name.contains(u']');
}

// Autocommit off for the object's lifetime; a transaction not committed by
// then is rolled back.
class Transaction {
 public:
  explicit Transaction(SQLHDBC connection) : connection_(connection) {
    started_ = SQL_SUCCEEDED(SQLSetConnectAttrW(
        connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0));
  }
  ~Transaction() {
    if (!started_) return;
    if (!committed_) SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
    SQLSetConnectAttrW(connection_, SQL_ATTR_AUTOCOMMIT,
                       reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool Started() const { return started_; }
  bool Commit() {
    committed_ = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_COMMIT));
    return committed_;
  }

 private:
  SQLHDBC connection_;
  bool started_ = false;
  bool committed_ = false;
};

// Binds `text` as a wide input parameter.  `text` and `length` must outlive
// the statement's execution.
SQLRETURN BindText(SQLHSTMT statement, SQLUSMALLINT number, const QString& text, SQLLEN& length) {
  length = static_cast<SQLLEN>(text.size() * sizeof(SQLWCHAR));
  const SQLULEN columnSize = std::max<SQLULEN>(1, static_cast<SQLULEN>(text.size()));
  return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WLONGVARCHAR,
                          columnSize, 0, Wide(text), length, &length);
}

// Binds `value` as a bigint input parameter; it must outlive the execution.
SQLRETURN BindKey(SQLHSTMT statement, SQLUSMALLINT number, SQLBIGINT& value) {
  return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                          &value, 0, nullptr);
}

}  // namespace

OdbcBoardConnection::OdbcBoardConnection(std::shared_ptr<OdbcHandle> environment,
                                         OdbcHandle connection, int timeoutSeconds,
                                         std::shared_ptr<OdbcCancel> cancel, unsigned generation)
    : environment_(std::move(environment)),
      connection_(std::move(connection)),
      timeoutSeconds_(timeoutSeconds),
      cancel_(std::move(cancel)),
      generation_(generation) {}

BoardStatus OdbcBoardConnection::Why(const OdbcHandle& statement, BoardStatus otherwise) const {
  // A cancelled call fails with the driver's own words for it (HY008).
  return cancel_->Cancelled(generation_) ? BoardStatus::Cancelled : statement.Classify(otherwise);
}

OdbcHandle OdbcBoardConnection::Statement() {
  OdbcHandle statement(SQL_HANDLE_STMT, connection_.Get());
  if (statement.Valid()) {
    SQLSetStmtAttrW(statement.Get(), SQL_ATTR_QUERY_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds_)), 0);
  }
  return statement;
}

QString OdbcBoardConnection::DbmsName() {
  SQLWCHAR name[128] = {};
  SQLSMALLINT bytes = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(connection_.Get(), SQL_DBMS_NAME, name, sizeof(name), &bytes))) {
    return {};
  }
  const qsizetype units = std::min<qsizetype>(bytes / sizeof(SQLWCHAR), 127);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(name), units);
}

bool OdbcBoardConnection::IsSqlServer() {
  return DbmsName().contains(u"SQL Server"_s, Qt::CaseInsensitive);
}

QString OdbcBoardConnection::RowKey() {
  const QString name = DbmsName();
  // The table has no key column of its own.  SQL Server's locator of the
  // row's place (file, page, slot) names it as long as the row stays there;
  // a row that moved meanwhile no longer matches, and the write is refused
  // as for a board that changed, never written elsewhere.
  if (name.contains(u"SQL Server"_s, Qt::CaseInsensitive)) return u"CAST(%%physloc%% AS bigint)"_s;
  if (name.contains(u"SQLite"_s, Qt::CaseInsensitive)) return u"rowid"_s;
  return {};
}

BoardStatus OdbcBoardConnection::WholeValues(QString& detail) {
  if (wholeValues_ || !IsSqlServer()) return BoardStatus::Ok;
  // SQL Server cuts text values to 4096 bytes for a connection that does not
  // say otherwise; Microsoft's own drivers raise it at login, FreeTDS not.
  OdbcHandle statement = Statement();
  if (!statement.Valid()) {
    detail = connection_.Diagnostics();
    return BoardStatus::Failed;
  }
  const OdbcCancel::Running running(*cancel_, statement.Get(), generation_);
  if (running.Refused()) return BoardStatus::Cancelled;
  const SQLRETURN rc = SQLExecDirectW(statement.Get(), Wide(u"SET TEXTSIZE 2147483647"_s), SQL_NTS);
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    detail = statement.Diagnostics();
    return Why(statement, BoardStatus::Failed);
  }
  wholeValues_ = true;
  return BoardStatus::Ok;
}

BoardRead OdbcBoardConnection::Read(const QString& query) {
  return ReadFirst(query, false);
}

BoardRead OdbcBoardConnection::ReadRow(const QString& table, const QString& column) {
  if (!ValidName(table) || !ValidName(column)) {
    return {BoardStatus::Failed, {}, false, u"invalid table or column name"_s};
  }
  const QString key = RowKey();
  if (key.isEmpty()) {
    return {BoardStatus::Failed,
            {},
            false,
            u"the database ("_s + DbmsName() + u") keeps no key that names one row"_s};
  }
  return ReadFirst(u"select ["_s + column + u"], "_s + key + u" from ["_s + table + u"] "_s, true);
}

BoardRead OdbcBoardConnection::ReadFirst(const QString& query, bool keyed) {
  QString detail;
  const BoardStatus whole = WholeValues(detail);
  if (whole != BoardStatus::Ok) return {whole, {}, false, detail};
  OdbcHandle statement = Statement();
  if (!statement.Valid()) return {BoardStatus::Failed, {}, false, connection_.Diagnostics()};
  const OdbcCancel::Running running(*cancel_, statement.Get(), generation_);
  if (running.Refused()) return {BoardStatus::Cancelled, {}, false, {}};
  // A driver that has no keyset cursor substitutes the nearest it has and
  // says so with a warning; either way the value is the same.
  SQLSetStmtAttrW(statement.Get(), SQL_ATTR_CURSOR_TYPE,
                  reinterpret_cast<SQLPOINTER>(SQL_CURSOR_KEYSET_DRIVEN), 0);
  SQLSetStmtAttrW(statement.Get(), SQL_ATTR_CONCURRENCY,
                  reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);

  SQLRETURN rc = SQLExecDirectW(statement.Get(), Wide(query), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    return {Why(statement, BoardStatus::Failed), {}, false, statement.Diagnostics()};
  }
  rc = SQLFetch(statement.Get());
  if (rc == SQL_NO_DATA) return {BoardStatus::NoRow, {}, false, {}};
  if (!SQL_SUCCEEDED(rc)) {
    return {Why(statement, BoardStatus::Failed), {}, false, statement.Diagnostics()};
  }

  // Read whole: a first chunk, then what the driver says is left in one
  // more read (or in doubling chunks when it cannot say).  Each chunk ends
  // in a terminating NUL.
  BoardRead read{BoardStatus::Ok, {}, false, {}};
  std::vector<SQLWCHAR> chunk(kFirstReadUnits);
  for (;;) {
    const SQLLEN chunkBytes = static_cast<SQLLEN>(chunk.size() * sizeof(SQLWCHAR));
    SQLLEN indicator = 0;
    rc = SQLGetData(statement.Get(), 1, SQL_C_WCHAR, chunk.data(), chunkBytes, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) {
      return {Why(statement, BoardStatus::Failed), {}, false, statement.Diagnostics()};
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
    read.text.append(FromWide(chunk.data(), units));
    if (!full) break;
    // The indicator counted what was left before this read.
    const qsizetype left =
        indicator == SQL_NO_TOTAL
            ? static_cast<qsizetype>(chunk.size()) * 2
            : static_cast<qsizetype>(indicator / SQLLEN(sizeof(SQLWCHAR))) - units + 1;
    const qsizetype next = std::clamp<qsizetype>(left, kFirstReadUnits, kMaxReadUnits);
    if (read.text.capacity() < read.text.size() + next) read.text.reserve(read.text.size() + next);
    chunk.assign(static_cast<std::size_t>(next), 0);
  }
  if (keyed) {
    SQLBIGINT key = 0;
    SQLLEN indicator = 0;
    rc = SQLGetData(statement.Get(), 2, SQL_C_SBIGINT, &key, sizeof(key), &indicator);
    if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) {
      return {Why(statement, BoardStatus::Failed), {}, false, statement.Diagnostics()};
    }
    read.row = static_cast<qint64>(key);
  }
  return read;
}

BoardWrite OdbcBoardConnection::Replace(const QString& table, const QString& column, qint64 row,
                                        const QString& expected, bool expectedIsNull,
                                        const QString& value) {
  if (!ValidName(table) || !ValidName(column)) {
    return {BoardStatus::Failed, u"invalid table or column name"_s};
  }
  const QString key = RowKey();
  if (key.isEmpty()) return {BoardStatus::Failed, u"no key names the board's row"_s};
  const QString target = u"["_s + column + u"]"_s;
  const bool sqlServer = IsSqlServer();
  QString sql =
      u"UPDATE ["_s + table + u"] SET "_s + target + u" = ? WHERE "_s + key + u" = ? AND "_s;
  if (expectedIsNull) {
    sql += target + u" IS NULL"_s;
  } else if (sqlServer) {
    // SQL Server cannot compare text columns with "=", and compares in the
    // column's collation, which may ignore case, width and blanks at the
    // end: a binary collation and the length in bytes make it exact.
    const QString asText = u"CAST("_s + target + u" AS nvarchar(max))"_s;
    sql += asText + u" COLLATE Latin1_General_BIN2 = CAST(? AS nvarchar(max)) AND DATALENGTH("_s +
           asText + u") = ?"_s;
  } else {
    sql += target + u" = ?"_s;
  }

  OdbcHandle statement = Statement();
  if (!statement.Valid()) return {BoardStatus::Failed, connection_.Diagnostics()};
  const OdbcCancel::Running running(*cancel_, statement.Get(), generation_);
  if (running.Refused()) return {BoardStatus::Cancelled, {}};
  SQLRETURN rc = SQLPrepareW(statement.Get(), Wide(sql), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) return {Why(statement, BoardStatus::Failed), statement.Diagnostics()};
  SQLLEN valueLength = 0;
  SQLLEN expectedLength = 0;
  SQLBIGINT rowKey = static_cast<SQLBIGINT>(row);
  rc = BindText(statement.Get(), 1, value, valueLength);
  if (SQL_SUCCEEDED(rc)) rc = BindKey(statement.Get(), 2, rowKey);
  if (SQL_SUCCEEDED(rc) && !expectedIsNull)
    rc = BindText(statement.Get(), 3, expected, expectedLength);
  SQLBIGINT expectedBytes = static_cast<SQLBIGINT>(expected.size() * sizeof(SQLWCHAR));
  if (SQL_SUCCEEDED(rc) && !expectedIsNull && sqlServer)
    rc = BindKey(statement.Get(), 4, expectedBytes);
  if (!SQL_SUCCEEDED(rc)) return {Why(statement, BoardStatus::Failed), statement.Diagnostics()};

  rc = SQLExecute(statement.Get());
  // A searched update that matches no row answers SQL_NO_DATA.
  if (rc == SQL_NO_DATA) return {BoardStatus::Changed, {}};
  if (!SQL_SUCCEEDED(rc)) return {Why(statement, BoardStatus::Failed), statement.Diagnostics()};
  SQLLEN rows = 0;
  if (!SQL_SUCCEEDED(SQLRowCount(statement.Get(), &rows))) {
    return {BoardStatus::Failed, statement.Diagnostics()};
  }
  return {rows > 0 ? BoardStatus::Ok : BoardStatus::Changed, {}};
}

BoardWrite OdbcBoardConnection::ReplaceLocked(const QString& table, const QString& column,
                                              qint64 row, const QString& expected,
                                              const QString& value) {
  if (!ValidName(table) || !ValidName(column)) {
    return {BoardStatus::Failed, u"invalid table or column name"_s};
  }
  const QString key = RowKey();
  if (key.isEmpty()) return {BoardStatus::Failed, u"no key names the board's row"_s};
  Transaction transaction(connection_.Get());
  if (!transaction.Started()) return {BoardStatus::Failed, connection_.Diagnostics()};
  const QString target = u"["_s + column + u"]"_s;
  const QString where = u" WHERE "_s + key + u" = ?"_s;
  SQLBIGINT rowKey = static_cast<SQLBIGINT>(row);
  // Writing the value over itself takes the write lock on the row (on the
  // whole file for SQLite) until the transaction ends, and changes nothing.
  {
    OdbcHandle lock = Statement();
    if (!lock.Valid()) return {BoardStatus::Failed, connection_.Diagnostics()};
    const OdbcCancel::Running running(*cancel_, lock.Get(), generation_);
    if (running.Refused()) return {BoardStatus::Cancelled, {}};
    const QString sql = u"UPDATE ["_s + table + u"] SET "_s + target + u" = "_s + target + where;
    SQLRETURN rc = SQLPrepareW(lock.Get(), Wide(sql), SQL_NTS);
    if (SQL_SUCCEEDED(rc)) rc = BindKey(lock.Get(), 1, rowKey);
    if (SQL_SUCCEEDED(rc)) rc = SQLExecute(lock.Get());
    if (rc == SQL_NO_DATA) return {BoardStatus::Changed, {}};
    if (!SQL_SUCCEEDED(rc)) return {Why(lock, BoardStatus::Failed), lock.Diagnostics()};
  }
  const BoardRead now = ReadRow(table, column);
  if (now.status != BoardStatus::Ok) return {now.status, now.detail};
  if (now.row != row || now.isNull || now.text != expected) return {BoardStatus::Changed, {}};

  OdbcHandle statement = Statement();
  if (!statement.Valid()) return {BoardStatus::Failed, connection_.Diagnostics()};
  const OdbcCancel::Running running(*cancel_, statement.Get(), generation_);
  if (running.Refused()) return {BoardStatus::Cancelled, {}};
  const QString sql = u"UPDATE ["_s + table + u"] SET "_s + target + u" = ?"_s + where;
  SQLRETURN rc = SQLPrepareW(statement.Get(), Wide(sql), SQL_NTS);
  SQLLEN valueLength = 0;
  if (SQL_SUCCEEDED(rc)) rc = BindText(statement.Get(), 1, value, valueLength);
  if (SQL_SUCCEEDED(rc)) rc = BindKey(statement.Get(), 2, rowKey);
  if (SQL_SUCCEEDED(rc)) rc = SQLExecute(statement.Get());
  if (!SQL_SUCCEEDED(rc)) return {Why(statement, BoardStatus::Failed), statement.Diagnostics()};
  // A cancel that came while the value was written rolls it back.
  if (cancel_->Cancelled(generation_)) return {BoardStatus::Cancelled, {}};
  if (!transaction.Commit()) return {BoardStatus::Failed, connection_.Diagnostics()};
  return {BoardStatus::Ok, {}};
}

}  // namespace kestrune
