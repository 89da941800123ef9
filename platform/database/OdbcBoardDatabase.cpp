// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdbcBoardDatabase.h"

#include <dlfcn.h>
#include <link.h>
#include <stdlib.h>

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <string>

#include "OdbcBoardConnection.h"
#include "OdbcCancel.h"
#include "OdbcHandle.h"
#include "OdbcLogin.h"
#include "OdbcText.h"
#include "OwnEnvironment.h"
#include "PrivateOdbcIni.h"
#include "SqlBrowser.h"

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

// The program's one data source folder.  ODBCINI names its file from the
// program's start: unixODBC and the drivers read it through getenv on any
// thread, so it is set during static initialisation, before main() starts
// any thread, and never changed; the folder itself is made only when the
// board first connects.  Programs the program starts do not get ODBCINI.
PrivateOdbcIni& OdbcIni() {
  static PrivateOdbcIni ini = [] {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    return PrivateOdbcIni(runtime ? runtime : "", "/tmp");
  }();
  return ini;
}

[[maybe_unused]] const bool kOdbcIniAtStart = [] {
  const std::string& file = OdbcIni().File();
  // Without a safe folder, a name nothing is at: the driver finds no data
  // source, and opening says why.
  SetForThisProgramOnly("ODBCINI", file.empty() ? "/nonexistent/kestrune/odbc.ini" : file.c_str());
  return true;
}();

// The libraries loaded now, by path.
std::set<std::string> LoadedLibraries() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && *info->dlpi_name) {
          static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
        }
        return 0;
      },
      &names);
  return names;
}

// Keeps what a connection loaded (the driver and its libraries) loaded
// for the rest of the run.  unixODBC unloads a driver with its last
// connection and loads it again with the next one; each load costs what
// the driver allocated and never freed, since nothing points at it once the
// driver is gone.
void KeepLoaded(const std::set<std::string>& before) {
  for (const std::string& name : LoadedLibraries()) {
    if (!before.contains(name)) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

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

// For FreeTDS and a server given as "host\instance": asks the server's SQL
// Server Browser for the instance's port itself, within half the login
// timeout, and gives FreeTDS the host and that port, with what is left of
// the timeout for the login; FreeTDS would ask for up to 16 s before its
// login timeout even starts.  False, with `failure` set, when the Browser
// names no port in time.
bool ToInstancePort(OdbcLogin& login, int& loginTimeout, BoardWrite* failure) {
  const bool freeTds = std::any_of(login.keys.begin(), login.keys.end(),
                                   [](const auto& key) { return key.first == u"TDS_Version"_s; });
  if (!freeTds) return true;
  for (qsizetype i = 0; i < login.keys.size(); ++i) {
    if (login.keys[i].first != u"Server"_s) continue;
    const QString server = login.keys[i].second;
    const qsizetype slash = server.indexOf(u'\\');
    if (slash < 0) return true;
    const QString host = server.left(slash).trimmed();
    const QString instance = server.mid(slash + 1).trimmed();
    const auto start = std::chrono::steady_clock::now();
    const InstancePort found =
        LookUpInstancePort(host.toStdString(), instance.toStdString(),
                           start + std::chrono::milliseconds(loginTimeout * 1000 / 2),
                           OdbcBoardDatabase::BrowserPort());
    if (!found.port) {
      Fail(
          failure, BoardStatus::Unreachable,
          u"[08001] "_s + QString::fromStdString(found.why) + u" (instance "_s + instance + u")"_s);
      return false;
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    loginTimeout = std::max(1, loginTimeout - static_cast<int>((spent.count() + 999) / 1000));
    login.keys[i].second = host;
    login.keys.insert(i + 1, {u"Port"_s, QString::number(*found.port)});
    return true;
  }
  return true;
}

}  // namespace

int& OdbcBoardDatabase::BrowserPort() {
  static int port = 1434;
  return port;
}

OdbcBoardDatabase::OdbcBoardDatabase(int loginTimeoutSeconds, int queryTimeoutSeconds)
    : environment_(std::make_shared<OdbcHandle>(SQL_HANDLE_ENV, nullptr)),
      cancel_(std::make_shared<OdbcCancel>()),
      loginTimeoutSeconds_(std::max(1, loginTimeoutSeconds)),
      queryTimeoutSeconds_(std::max(1, queryTimeoutSeconds)) {
  // Drivers read their data source through unixODBC's installer library
  // and unload it with the last connection, which would free nothing of
  // the cache it keeps of what it read: it stays loaded.
  dlopen("libodbcinst.so.2", RTLD_LAZY | RTLD_NODELETE);
  if (environment_->Valid()) {
    SQLSetEnvAttr(environment_->Get(), SQL_ATTR_ODBC_VERSION,
                  reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  }
}

OdbcBoardDatabase::~OdbcBoardDatabase() = default;

std::unique_ptr<BoardConnection> OdbcBoardDatabase::Open(const QString& connectionString,
                                                         const QString& driver,
                                                         BoardWrite* failure) {
  const unsigned generation = cancel_->Generation();
  OdbcLoginOrRefusal login = OdbcLoginFor(connectionString, driver);
  if (!login.login) {
    Fail(failure, BoardStatus::BadSetting, login.refusedKey);
    return nullptr;
  }
  int loginTimeout = loginTimeoutSeconds_;
  if (!ToInstancePort(*login.login, loginTimeout, failure)) return nullptr;
  if (!environment_->Valid()) {
    Fail(failure, BoardStatus::Failed, u"ODBC environment unavailable"_s);
    return nullptr;
  }
  OdbcHandle connection(SQL_HANDLE_DBC, environment_->Get());
  if (!connection.Valid()) {
    Fail(failure, BoardStatus::Failed, environment_->Diagnostics());
    return nullptr;
  }
  SQLSetConnectAttrW(connection.Get(), SQL_ATTR_LOGIN_TIMEOUT, Seconds(loginTimeout), 0);
  SQLSetConnectAttrW(connection.Get(), SQL_ATTR_CONNECTION_TIMEOUT, Seconds(queryTimeoutSeconds_),
                     0);

  const QString& user = login.login->user;
  const QString& password = login.login->password;
  SQLRETURN rc = SQL_ERROR;
  {
    // The driver reads the data source while it connects.
    const std::lock_guard lock(OpenMutex());
    const QString name = NextDataSourceName();
    QByteArray text = "[" + name.toUtf8() + "]\n";
    for (const auto& [key, value] : login.login->keys) {
      text += key.toUtf8() + " = " + value.toUtf8() + "\n";
    }
    if (!OdbcIni().Write(text)) {
      Fail(failure, BoardStatus::Failed, u"cannot write the private odbc.ini"_s);
      return nullptr;
    }
    const std::set<std::string> loaded = LoadedLibraries();
    rc = SQLConnectW(connection.Get(), Wide(name), static_cast<SQLSMALLINT>(name.size()),
                     Wide(user), static_cast<SQLSMALLINT>(std::min<qsizetype>(user.size(), 32767)),
                     Wide(password),
                     static_cast<SQLSMALLINT>(std::min<qsizetype>(password.size(), 32767)));
    // The driver has read its data source: the file goes at once.
    OdbcIni().RemoveFile();
    if (SQL_SUCCEEDED(rc)) KeepLoaded(loaded);
  }
  if (!SQL_SUCCEEDED(rc)) {
    Fail(failure, connection.Classify(BoardStatus::Unreachable), connection.Diagnostics());
    return nullptr;
  }
  if (cancel_->Cancelled(generation)) {
    Fail(failure, BoardStatus::Cancelled, {});
    return nullptr;
  }
  return std::make_unique<OdbcBoardConnection>(environment_, std::move(connection),
                                               queryTimeoutSeconds_, cancel_, generation);
}

void OdbcBoardDatabase::Cancel() {
  cancel_->CancelAll();
}

void OdbcBoardDatabase::RemoveRunFiles() {
  // Without the open lock: a login that hangs holds it.  A folder an open
  // under way makes again is removed by the next run.
  OdbcIni().Remove();
}

}  // namespace kestrune
