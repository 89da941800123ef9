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

BoardPost PostEntry(BoardDatabase& database, const BoardLocation& location, const QString& dateTime,
                    const QString& message) {
  BoardPost post;
  if (MessageTooLong(message)) {
    post.status = BoardStatus::TooLong;
    return post;
  }
  const auto fail = [&post](BoardStatus status, const QString& detail) {
    post.status = status;
    post.detail = detail;
    return post;
  };
  BoardWrite failure;
  const auto connection = Connect(database, location, failure);
  if (!connection) return fail(failure.status, failure.detail);
  const QString table = QString::fromUtf16(kBoardTable);
  const QString column = QString::fromUtf16(kBoardColumn);
  const BoardRead board = connection->ReadRow(table, column);
  if (board.status != BoardStatus::Ok) return fail(board.status, board.detail);
  if (!board.row) return fail(BoardStatus::Failed, u"no key names the board's row"_s);
  post.entry = BoardEntry(dateTime, message);
  post.sent = BoardAfterPost(post.entry, board.text);
  BoardWrite write =
      connection->Replace(table, column, *board.row, board.text, board.isNull, post.sent);
  if (write.status == BoardStatus::Changed && !board.isNull) {
    // Either another post came first, or the stored text does not read back
    // as stored.  Only in the second case does the row still read the same.
    const BoardRead again = connection->ReadRow(table, column);
    if (again.status == BoardStatus::Ok && again.row == board.row && !again.isNull &&
        again.text == board.text) {
      write = connection->ReplaceLocked(table, column, *board.row, board.text, post.sent);
      post.rewroteUnreadable = write.status == BoardStatus::Ok;
    }
  }
  post.status = write.status;
  post.detail = write.detail;
  if (write.status != BoardStatus::Ok) return post;
  // What the database made of it: a column that cannot hold a character
  // stores something else in its place.
  const BoardRead after = connection->ReadRow(table, column);
  if (after.status == BoardStatus::Ok && after.row == board.row && !after.isNull) {
    post.kept = after.text;
  }
  return post;
}

}  // namespace kestrune
