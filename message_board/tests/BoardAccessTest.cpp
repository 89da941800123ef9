// SPDX-License-Identifier: GPL-3.0-or-later
// The board's post over a database in memory: the message limit belongs to
// the post itself, and a compare that cannot match (text the driver reads
// differently from how it is stored) is told apart from another post.

#include <gtest/gtest.h>

#include "BoardAccess.h"
#include "BoardRules.h"
#include "FakeBoardDatabase.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

const BoardLocation kLocation{u"db1"_s, u"office"_s, u"board"_s, u"pw"_s, u"FreeTDS"_s};

TEST(BoardAccess, APostOverTheLimitIsRefusedBeforeAnyConnection) {
  FakeBoardDatabase database;
  database.value = u"old"_s;
  EXPECT_EQ(PostEntry(database, kLocation, u"now"_s, QString(3001, u'x')).status,
            BoardStatus::TooLong);
  EXPECT_TRUE(database.opened.isEmpty());
  EXPECT_EQ(database.value, u"old"_s);

  EXPECT_EQ(PostEntry(database, kLocation, u"now"_s, QString(3000, u'x')).status, BoardStatus::Ok);
  EXPECT_EQ(database.value, BoardEntry(u"now"_s, QString(3000, u'x')) + u"\r\n\r\nold"_s);
}

TEST(BoardAccess, UndecodableTextIsReplacedUnderTheLockAnotherPostIsNot) {
  // The driver reads the stored "a\xff" as "a": the compare never matches.
  FakeBoardDatabase lossy;
  lossy.value = u"a\u00ff"_s;
  lossy.readAs = [](const QString& stored) { return QString(stored).remove(u'\u00ff'); };
  EXPECT_EQ(PostEntry(lossy, kLocation, u"now"_s, u"m"_s).status, BoardStatus::Ok);
  EXPECT_EQ(lossy.lockedReplaces, 1);
  EXPECT_EQ(lossy.value, BoardEntry(u"now"_s, u"m"_s) + u"\r\n\r\na"_s);

  // Another post lands between the read and the write: refused, and not
  // written under the lock either.
  FakeBoardDatabase busy;
  busy.value = u"old"_s;
  busy.beforeReplace = [&busy] { busy.value = u"theirs"_s; };
  EXPECT_EQ(PostEntry(busy, kLocation, u"now"_s, u"m"_s).status, BoardStatus::Changed);
  EXPECT_EQ(busy.lockedReplaces, 0);
  EXPECT_EQ(busy.value, u"theirs"_s);
}

TEST(BoardAccess, UnpairedSurrogatesOfTheOldBoardBecomeReplacementCharacters) {
  const QChar high(char16_t(0xD800));
  const QChar low(char16_t(0xDC00));
  const QString pair = QString(high) + low;
  EXPECT_EQ(WithoutLoneSurrogates(u"a"_s + high + u"b"_s + low + pair + high),
            u"a\uFFFDb\uFFFD"_s + pair + u"\uFFFD"_s);
  EXPECT_EQ(BoardAfterPost(u"e"_s, QString(low) + u"x"_s), u"e\r\n\r\n\uFFFDx"_s);
}

}  // namespace
}  // namespace kestrune
