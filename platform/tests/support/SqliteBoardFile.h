// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real database for the board's tests: a fresh SQLite file in a temporary
// folder, reached through unixODBC and the SQLite3 ODBC driver, with a
// `config` table whose one row the test sets up.  Link unixODBC to use it.

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <vector>

namespace kestrune::testing {

using namespace Qt::StringLiterals;

class SqliteBoardFile {
 public:
  enum class Encoding { Utf8, Utf16 };

  // Creates config(gbook text) with no row, in a database that stores text
  // as UTF-8 or as UTF-16 (little-endian).
  explicit SqliteBoardFile(Encoding encoding = Encoding::Utf8) {
    // The file's own statements load the SQLite driver without the board's
    // database object, which keeps unixODBC's installer library loaded (the
    // driver reads its data source through it and unloads it with the last
    // connection, after which the cache it keeps would count as leaked).
    static void* const installer = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    (void)installer;
    if (encoding == Encoding::Utf8) {
      Execute(u"create table config (gbook text)"_s);
    } else {
      // The encoding is fixed by the first table, in the same session.
      QProcess::execute(u"sqlite3"_s, {Path(),
                                       u"pragma encoding='UTF-16le'; "
                                       u"create table config (gbook text)"_s});
    }
  }

  QString Path() const { return folder_.filePath(u"board.db"_s); }
  // The ODBC driver's name, as the board's settings give it.
  static QString Driver() { return u"SQLite3"_s; }

  // The stored values of gbook, row by row, as SQLite itself reads the file
  // (its own command-line shell, not ODBC): the UTF-8 bytes (UTF-16LE in a
  // UTF-16 file), or nullopt for NULL.  Empty when the shell cannot run.
  std::vector<std::optional<QByteArray>> StoredUtf8() const {
    QProcess shell;
    shell.start(u"sqlite3"_s, {u"-batch"_s, Path(),
                               QStringLiteral("select case when gbook is null then 'NULL' else "
                                              "'X' || hex(gbook) end from config order by rowid")});
    std::vector<std::optional<QByteArray>> rows;
    if (!shell.waitForFinished(30000) || shell.exitCode() != 0) return rows;
    for (const QByteArray& line : shell.readAllStandardOutput().split('\n')) {
      if (line == "NULL") rows.push_back(std::nullopt);
      if (line.startsWith('X')) rows.push_back(QByteArray::fromHex(line.mid(1)));
    }
    return rows;
  }

  // Runs one statement through the driver; false when it fails.  Text in
  // `sql` is the test's own, never outside input.
  bool Execute(const QString& sql) { return ExecuteWith(QString(), sql); }
  // The same, with `keys` (";Key=value...") after the database in the
  // connection string.
  bool ExecuteWith(const QString& keys, const QString& sql) {
    SQLHENV env = SQL_NULL_HANDLE;
    SQLHDBC dbc = SQL_NULL_HANDLE;
    SQLHSTMT stmt = SQL_NULL_HANDLE;
    bool ok = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) &&
              SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                          reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
              SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc));
    const QString connect = u"Driver={SQLite3};Database="_s + Path() + keys;
    ok = ok && SQL_SUCCEEDED(SQLDriverConnectW(dbc, nullptr, Wide(connect), SQL_NTS, nullptr, 0,
                                               nullptr, SQL_DRIVER_NOPROMPT));
    ok = ok && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)) &&
         SQL_SUCCEEDED(SQLExecDirectW(stmt, Wide(sql), SQL_NTS));
    if (stmt) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (dbc) {
      SQLDisconnect(dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
    return ok;
  }

 private:
  static SQLWCHAR* Wide(const QString& text) {
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16()));
  }

  QTemporaryDir folder_;
};

}  // namespace kestrune::testing
