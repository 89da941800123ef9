// SPDX-License-Identifier: GPL-3.0-or-later
// A run that has used the board and waits in its event loop, ended as the
// program is ended:
//   board_run_probe DATABASE-FILE
// connects once through the SQLite3 ODBC driver, prints the ODBCINI it was
// given, and runs the loop until a signal ends it; exits with the loop's
// status, after its objects (the data source with them) are gone.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "EndOnSignals.h"
#include "OdbcBoardDatabase.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  kestrune::EndLoopOnSignals();
  kestrune::OdbcBoardDatabase database;
  const bool connected =
      database.Open(u"Provider=SQLOLEDB;Password=;User ID=;Initial Catalog="_s +
                        QString::fromLocal8Bit(argv[1]) + u";Data Source=local"_s,
                    u"SQLite3"_s) != nullptr;
  const char* ini = std::getenv("ODBCINI");
  std::printf("%s %s\n", connected ? "connected" : "failed", ini ? ini : "");
  std::fflush(stdout);
  return QCoreApplication::exec();
}
