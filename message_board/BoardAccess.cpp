// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardAccess.h"

#include "BoardRules.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Returns null when the database cannot be opened, with the reason in failure. The connection
// string takes password, user, catalog and source in that order, which is not the field order of
// BoardLocation.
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
  // Carries the connection error over into a read result with empty text that is not marked as
  // NULL.
  if (!connection) return {failure.status, {}, false, failure.detail};
  return connection->Read(QString::fromUtf16(kBoardQuery));
}

BoardWrite PostEntry(BoardDatabase& database, const BoardLocation& location,
                     const QString& dateTime, const QString& message) {
  if (MessageTooLong(message)) return {BoardStatus::TooLong, {}};
  BoardWrite failure;
  const auto connection = Connect(database, location, failure);
  if (!connection) return failure;
  const QString query = QString::fromUtf16(kBoardQuery);
  const QString table = QString::fromUtf16(kBoardTable);
  const QString column = QString::fromUtf16(kBoardColumn);
  const BoardRead board = connection->Read(query);
  if (board.status != BoardStatus::Ok) return {board.status, board.detail};
  // Built once from this read. Both write attempts below store this same value, which is right
  // only while the board still reads as board.text.
  const QString value = BoardAfterPost(BoardEntry(dateTime, message), board.text);
  const BoardWrite write = connection->Replace(table, column, board.text, board.isNull, value);
  // Only a Changed result on a board that was not NULL goes on to the second attempt. Success and
  // other errors are final.
  if (write.status != BoardStatus::Changed || board.isNull) return write;
  // Either another post came first, or the stored text does not read back
  // as stored.  Only in the second case does it still read the same.
  const BoardRead again = connection->Read(query);
  // If the second read fails or differs, the first result, Changed, is returned and nothing is
  // overwritten.
  if (again.status != BoardStatus::Ok || again.isNull || again.text != board.text) return write;
  return connection->ReplaceLocked(table, column, query, board.text, value);
}

}  // namespace kestrune
