// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the board COUNT times through the SQLite3 ODBC driver, reading it
// each time, as the board's refresh does:
//   board_connections DATABASE-FILE COUNT
// Prints how many reads gave "board" and exits 0 when all did.  Built with
// LeakSanitizer, which reports at exit whatever the runs left behind.

#include <QString>
#include <cstdio>

#include "OdbcBoardDatabase.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const QString file = QString::fromLocal8Bit(argv[1]);
  const int count = std::atoi(argv[2]);
  kestrune::OdbcBoardDatabase database;
  int good = 0;
  for (int i = 0; i < count; ++i) {
    auto connection = database.Open(
        u"Provider=SQLOLEDB;Password=;User ID=;Initial Catalog="_s + file + u";Data Source=local"_s,
        u"SQLite3"_s);
    if (connection && connection->Read(u"select gbook from [config] "_s).text == u"board"_s) {
      ++good;
    }
  }
  std::printf("%d\n", good);
  return good == count ? 0 : 1;
}
