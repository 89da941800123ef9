// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardAccess.h"

#include "BoardRules.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<BoardConnection> Connect(BoardDatabase& database, const BoardLocation& location,
                                         BoardWrite& failure) {
  return database.Open(BoardConnectionString(location.password, location.userId, location.catalog,
                                             location.dataSource),
                       location.driver, &failure);
}

}  // namespace

BoardRead ReadBoard(BoardDatabase& database, const BoardLocation& location) {
  BoardWrite failure;
  const auto connection = Connect(database, location, failure);
  if (!connection) return {failure.status, {}, false, failure.detail};
  return connection->Read(QString::fromUtf16(kBoardQuery));
}

BoardWrite PostEntry(BoardDatabase& database, const BoardLocation& location, const QString& entry) {
  BoardWrite failure;
  const auto connection = Connect(database, location, failure);
  if (!connection) return failure;
  const BoardRead board = connection->Read(QString::fromUtf16(kBoardQuery));
  if (board.status != BoardStatus::Ok) return {board.status, board.detail};
  return connection->Replace(QString::fromUtf16(kBoardTable), QString::fromUtf16(kBoardColumn),
                             board.text, board.isNull, BoardAfterPost(entry, board.text));
}

}  // namespace kestrune
