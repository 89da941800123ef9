// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loopback server that speaks TDS 7.4 the way Microsoft SQL Server does,
// for the board's tests through the real FreeTDS driver: pre-login without
// encryption, LOGIN7 answered with LOGINACK and the environment changes a
// server sends, SQL batches, the RPC calls FreeTDS makes for prepared
// statements and server cursors, transactions, attention.
//
// It holds one table, `config`, with one column, `gbook`, as ntext,
// nvarchar(max) or text, its rows named by %%physloc%% (their place in the
// table, which never changes here), and answers the statements the board sends against it.
// What SQL Server refuses it refuses with SQL Server's error number, state
// and severity: "=" with an ntext operand (402), an unknown table or column
// (208, 207), syntax it does not know (102); so the program's SQL is held
// to SQL Server's rules.  An update in a transaction locks the table until
// the transaction ends; other connections wait for it (and an attention
// ends the wait).  Every request is logged with its statement and the
// parameters as received.
//
// Listens on 127.0.0.1 at a free port; each connection has a thread.

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include "LoopbackListener.h"

namespace kestrune::testing {

class TdsServer {
 public:
  // The column's type.  A text column keeps what the database's code page
  // holds of what is written to it: GBK (code page 936) under a Chinese
  // collation, code page 1252 under a Western one (Text1252).
  enum class Column { NText, NVarCharMax, Text, Text1252 };

  // What one LOGIN7 record held.
  struct Login {
    QString clientHost;
    QString user;
    QString password;
    QString application;
    QString server;  // the server name the client was given
    QString database;
    int port = 0;  // where it was received
    std::uint32_t tdsVersion = 0;
    int packetSize = 0;
  };

  // A parameter as received: its name ("" when unnamed), its type as SQL
  // Server names it ("nvarchar(max)", "ntext", "int" ...), and its value.
  struct Param {
    QString name;
    QString type;
    bool output = false;
    bool isNull = true;
    QString text;  // the value of a character type, code unit for code unit
    qint64 number = 0;
  };

  // One request: "batch", "rpc", "attention", "transaction", or
  // "unanswered" while the server answers nothing; `connection` numbers the
  // connection that sent it, from 51 as SQL Server numbers its processes.
  // For an RPC,
  // `procedure` is its name (sp_prepexec, sp_cursoropen ...) and
  // `statement` the SQL it carries, with the rest of its parameters in
  // `params`; a transaction request names "begin", "commit" or "rollback".
  struct Request {
    int connection = 0;
    QString kind;
    QString procedure;
    QString statement;
    std::vector<Param> params;
  };

  // An error the server reports in place of running a statement.
  struct Error {
    int number = 0;
    int state = 1;
    int severity = 16;
    QString message;
  };

  explicit TdsServer(Column column = Column::NVarCharMax);
  ~TdsServer();
  TdsServer(const TdsServer&) = delete;
  TdsServer& operator=(const TdsServer&) = delete;

  // CAST(%%physloc%% AS bigint) of the row at `index` of Rows().
  static qint64 RowLocator(std::size_t index);

  int Port() const { return listener_.Port(); }
  // "127.0.0.1,port", the board's data source for this server.
  QString DataSource() const;

  // The table: the column's type, and its rows (nullopt is NULL).
  void SetColumn(Column column);
  void SetRows(std::vector<std::optional<QString>> rows);
  std::vector<std::optional<QString>> Rows() const;

  // The next statement whose text contains `fragment` fails with `error`
  // instead of running (once).
  void FailNext(const QString& fragment, const Error& error);
  // Answers nothing after the login: requests, attention included, are
  // read and logged and never answered, the way a server that hangs does.
  void StopAnsweringAfterLogin(bool stop = true);
  // Refuses every login with error 18456, as for a wrong password.
  void RefuseLogins(bool refuse = true);
  // Refuses, with error 18456, every login but that of `user` with
  // `password` (SQL Server's own check of a login).
  void AcceptOnly(const QString& user, const QString& password);
  // Runs on the connection's thread before a request is answered.
  void OnRequest(std::function<void(const Request&)> hook);

  int Connections() const;
  std::vector<Login> Logins() const;
  std::vector<Request> Requests() const;
  // The SQL of every statement run, in order (batches split into their
  // statements; an RPC's statement once per call).
  QStringList Statements() const;
  // Statements answered with a syntax error because the server does not
  // know them: a test expects none.
  QStringList Unknown() const;
  void ClearLog();

 private:
  class Client;
  friend class Client;

  struct Store {
    Column column = Column::NVarCharMax;
    std::vector<std::optional<QString>> rows;
    int lockOwner = 0;  // the connection holding the table's write lock
    std::vector<std::optional<QString>> beforeLock;
  };

  void Serve();

  LoopbackListener listener_{64};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable unlocked_;
  Store store_;
  std::vector<std::pair<QString, Error>> failures_;
  bool silent_ = false;
  bool refuse_ = false;
  std::optional<std::pair<QString, QString>> password_;
  std::function<void(const Request&)> hook_;
  int connections_ = 0;
  std::vector<Login> logins_;
  std::vector<Request> requests_;
  QStringList statements_;
  QStringList unknown_;
  std::list<std::thread> threads_;
  std::vector<int> clients_;
  bool stopping_ = false;
};

// The column's type as SQL Server names it, for test names and messages.
inline void PrintTo(TdsServer::Column column, std::ostream* out) {
  *out << (column == TdsServer::Column::NText      ? "ntext"
           : column == TdsServer::Column::Text     ? "text"
           : column == TdsServer::Column::Text1252 ? "text under code page 1252"
                                                   : "nvarchar(max)");
}

}  // namespace kestrune::testing
