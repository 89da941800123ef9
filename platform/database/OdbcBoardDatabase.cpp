// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdbcBoardDatabase.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <mutex>
#include <string>

#include "OdbcBoardConnection.h"
#include "OdbcHandle.h"
#include "OdbcLogin.h"
#include "OdbcText.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// unixODBC keeps what it read of odbc.ini for a while, per data source and
// key, whatever the file says since: each open names a data source never
// used before.
QString NextDataSourceName() {
  static unsigned long count = 0;
  return u"kestrune-board-"_s + QString::number(++count);
}

// The folder of this process's odbc.ini, made (mode 0700) when the program
// starts: unixODBC and the drivers read ODBCINI through getenv on any
// thread, so it is set before main() and never changed afterwards.
class PrivateOdbcIni {
 public:
  PrivateOdbcIni() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime ? runtime : "/tmp";
    std::string pattern = base + "/kestrune-odbc-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      pattern = "/tmp/kestrune-odbc-XXXXXX";
      if (mkdtemp(pattern.data()) == nullptr) return;
    }
    folder_ = pattern;
    file_ = folder_ + "/odbc.ini";
    setenv("ODBCINI", file_.c_str(), 1);
  }
  ~PrivateOdbcIni() {
    if (folder_.empty()) return;
    unlink(file_.c_str());
    unlink((file_ + ".new").c_str());
    rmdir(folder_.c_str());
  }
  PrivateOdbcIni(const PrivateOdbcIni&) = delete;
  PrivateOdbcIni& operator=(const PrivateOdbcIni&) = delete;

  // Replaces the file by the one data source `name` of `keys`; false when
  // it cannot.
  bool Write(const QString& name, const QList<QPair<QString, QString>>& keys) const {
    if (file_.empty()) return false;
    QByteArray text = "[" + name.toUtf8() + "]\n";
    for (const auto& [key, value] : keys) text += key.toUtf8() + " = " + value.toUtf8() + "\n";
    const std::string next = file_ + ".new";
    QFile out(QString::fromStdString(next));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool written = out.write(text) == text.size() && out.flush();
    out.close();
    return written && rename(next.c_str(), file_.c_str()) == 0;
  }

 private:
  std::string folder_;
  std::string file_;
};

const PrivateOdbcIni& OdbcIni() {
  static const PrivateOdbcIni ini;
  return ini;
}

// Made during static initialisation, before main() starts any thread.
[[maybe_unused]] const PrivateOdbcIni& kOdbcIniAtStart = OdbcIni();

std::mutex& OpenMutex() {
  static std::mutex mutex;
  return mutex;
}

void Fail(BoardWrite* failure, BoardStatus status, const QString& detail) {
  if (failure) *failure = {status, detail};
}

SQLPOINTER Seconds(int seconds) {
  return reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(1, seconds)));
}

}  // namespace

OdbcBoardDatabase::OdbcBoardDatabase(int loginTimeoutSeconds, int queryTimeoutSeconds)
    : environment_(std::make_shared<OdbcHandle>(SQL_HANDLE_ENV, nullptr)),
      loginTimeoutSeconds_(std::max(1, loginTimeoutSeconds)),
      queryTimeoutSeconds_(std::max(1, queryTimeoutSeconds)) {
  if (environment_->Valid()) {
    SQLSetEnvAttr(environment_->Get(), SQL_ATTR_ODBC_VERSION,
                  reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  }
}

OdbcBoardDatabase::~OdbcBoardDatabase() = default;

std::unique_ptr<BoardConnection> OdbcBoardDatabase::Open(const QString& connectionString,
                                                         const QString& driver,
                                                         BoardWrite* failure) {
  const OdbcLoginOrRefusal login = OdbcLoginFor(connectionString, driver);
  if (!login.login) {
    Fail(failure, BoardStatus::BadSetting, login.refusedKey);
    return nullptr;
  }
  if (!environment_->Valid()) {
    Fail(failure, BoardStatus::Failed, u"ODBC environment unavailable"_s);
    return nullptr;
  }
  OdbcHandle connection(SQL_HANDLE_DBC, environment_->Get());
  if (!connection.Valid()) {
    Fail(failure, BoardStatus::Failed, environment_->Diagnostics());
    return nullptr;
  }
  SQLSetConnectAttrW(connection.Get(), SQL_ATTR_LOGIN_TIMEOUT, Seconds(loginTimeoutSeconds_), 0);
  SQLSetConnectAttrW(connection.Get(), SQL_ATTR_CONNECTION_TIMEOUT, Seconds(queryTimeoutSeconds_),
                     0);

  const QString& user = login.login->user;
  const QString& password = login.login->password;
  SQLRETURN rc = SQL_ERROR;
  {
    // The driver reads the data source while it connects.
    const std::lock_guard lock(OpenMutex());
    const QString name = NextDataSourceName();
    if (!OdbcIni().Write(name, login.login->keys)) {
      Fail(failure, BoardStatus::Failed, u"cannot write the private odbc.ini"_s);
      return nullptr;
    }
    rc = SQLConnectW(connection.Get(), Wide(name), static_cast<SQLSMALLINT>(name.size()),
                     Wide(user), static_cast<SQLSMALLINT>(std::min<qsizetype>(user.size(), 32767)),
                     Wide(password),
                     static_cast<SQLSMALLINT>(std::min<qsizetype>(password.size(), 32767)));
  }
  if (!SQL_SUCCEEDED(rc)) {
    Fail(failure, connection.Classify(BoardStatus::Unreachable), connection.Diagnostics());
    return nullptr;
  }
  return std::make_unique<OdbcBoardConnection>(environment_, std::move(connection),
                                               queryTimeoutSeconds_);
}

}  // namespace kestrune
