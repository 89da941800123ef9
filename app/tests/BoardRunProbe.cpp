// SPDX-License-Identifier: GPL-3.0-or-later
// A run that has used the board and waits in its event loop, ended as the
// program is ended:
//   board_run_probe DATABASE-FILE [read]
// connects once through the SQLite3 ODBC driver, prints the ODBCINI it was
// given, and runs the loop until a signal ends it; exits with the loop's
// status, after its objects (the data source with them) are gone.  With
// "read", once a line comes on its input it reads the board as the board
// window does, beside its loop (printing "reading" first), so that a
// signal can come while the read waits for the database.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EndOnSignals.h"
#include "OdbcBoardDatabase.h"
#include "WaitWhileRunning.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2 && argc != 3) return 2;
  kestrune::EndLoopOnSignals();
  kestrune::OdbcBoardDatabase database;
  const QString connection = u"Provider=SQLOLEDB;Password=;User ID=;Initial Catalog="_s +
                             QString::fromLocal8Bit(argv[1]) + u";Data Source=local"_s;
  const bool connected = database.Open(connection, u"SQLite3"_s) != nullptr;
  const char* ini = std::getenv("ODBCINI");
  std::printf("%s %s\n", connected ? "connected" : "failed", ini ? ini : "");
  std::fflush(stdout);
  if (argc == 3 && std::strcmp(argv[2], "read") == 0) {
    // The test locks the database meanwhile, and then sends a line.
    char line[16];
    if (!std::fgets(line, sizeof line, stdin)) return 2;
    QTimer::singleShot(0, [&] {
      std::printf("reading\n");
      std::fflush(stdout);
      kestrune::BoardRead read;
      kestrune::WaitFeedback feedback;
      feedback.cancel = [&] { database.Cancel(); };
      feedback.beforeEnd = [&] { database.RemoveRunFiles(); };
      kestrune::WaitWhileRunning(
          [&] {
            if (auto board = database.Open(connection, u"SQLite3"_s)) {
              read = board->Read(u"select gbook from [config] "_s);
            }
          },
          feedback);
      std::printf("read %d\n", static_cast<int>(read.status));
      std::fflush(stdout);
    });
  }
  return QApplication::exec();
}
