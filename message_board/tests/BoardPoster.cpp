// SPDX-License-Identifier: GPL-3.0-or-later
// One of several users posting to the same board at once: posts `count`
// messages "<name>-<i>" through the board's own post, sending a refused post
// again as a user would, then prints "refused R failed F".
//
//   message_board_poster DATABASE-FILE NAME COUNT

#include <QString>
#include <cstdio>

#include "BoardAccess.h"
#include "BoardRules.h"
#include "OdbcBoardDatabase.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  using namespace kestrune;
  if (argc != 4) return 2;
  const QString name = QString::fromLocal8Bit(argv[2]);
  const int count = QString::fromLatin1(argv[3]).toInt();
  const BoardLocation location{u"local"_s, QString::fromLocal8Bit(argv[1]), u"user"_s, QString(),
                               u"SQLite3"_s};
  OdbcBoardDatabase database;
  long refused = 0;
  long failed = 0;
  for (int i = 0; i < count; ++i) {
    const QString message = name + QLatin1Char('-') + QString::number(i);
    for (;;) {
      const BoardPost result = PostEntry(database, location, u"2026/3/9 08:05:07"_s, message);
      if (result.status == BoardStatus::Ok) break;
      if (result.status == BoardStatus::Changed) {
        ++refused;
      } else {
        ++failed;
        if (failed > 100000) return 1;
      }
    }
  }
  std::printf("refused %ld failed %ld\n", refused, failed);
  return 0;
}
