// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "QtSettings.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

void WriteFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// The user's file wins over the office-wide one, which wins over the
// built-in fallback; a value set goes into the user's file alone.
TEST(QtSettings, UserFileOverOfficeDefaultOverBuiltIn) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString user = home.filePath(u"config"_s);
  const QString office = home.filePath(u"xdg"_s);
  WriteFile(office + u"/kestrune/kestrune.conf"_s,
            "[General]\nMapSiteRoot=http://office.example/\nShareSiteRoot=http://share.example/\n");
  WriteFile(user + u"/kestrune/kestrune.conf"_s, "[General]\nMapSiteRoot=http://mine.example/\n");
  qputenv("XDG_CONFIG_HOME", user.toUtf8());
  qputenv("XDG_CONFIG_DIRS", office.toUtf8());

  {
    QtSettings settings;
    EXPECT_EQ(settings.Value(u"MapSiteRoot"_s), u"http://mine.example/"_s);
    EXPECT_EQ(settings.Value(u"ShareSiteRoot"_s), u"http://share.example/"_s);
    EXPECT_EQ(settings.Value(u"BoardCatalog"_s, u"none"_s), u"none"_s);
    settings.SetValue(u"BoardCatalog"_s, u"工单"_s);
  }
  QFile userFile(user + u"/kestrune/kestrune.conf"_s);
  ASSERT_TRUE(userFile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(userFile.readAll().contains("BoardCatalog"));
  QFile officeFile(office + u"/kestrune/kestrune.conf"_s);
  ASSERT_TRUE(officeFile.open(QIODevice::ReadOnly));
  EXPECT_FALSE(officeFile.readAll().contains("BoardCatalog"));
}

// An administrator's file written by hand, in the user's folder and in the
// office-wide one: every form of the README reads back exactly.
TEST(QtSettings, HandWrittenValuesReadAsWritten) {
  const struct {
    const char* name;
    QByteArray line;  // the value as typed after "BoardDataSource="
    QString value;
  } rows[] = {
      {"host", "db1", u"db1"_s},
      {"host,port", "127.0.0.1,1433", u"127.0.0.1,1433"_s},
      {"host, port with a blank", "db1, 14330", u"db1, 14330"_s},
      {"host\\instance", "host\\instance", u"host\\instance"_s},
      {"host\\instance,port", "db1\\SQLEXPRESS,1433", u"db1\\SQLEXPRESS,1433"_s},
      {"a path with spaces", "/srv/board files/board.db", u"/srv/board files/board.db"_s},
      {"Chinese", "供电所 留言簿", u"供电所 留言簿"_s},
      {"blanks around it", "   db1   ", u"db1"_s},
      {"; # = in the value", "a;b#c=d", u"a;b#c=d"_s},
      {"quoted, as the program writes it", "\" x\\\\y \"", u" x\\y "_s},
      {"quoted comma", "\"127.0.0.1,1433\"", u"127.0.0.1,1433"_s},
      {"empty", "", u""_s},
  };
  for (const bool office : {false, true}) {
    for (const auto& row : rows) {
      QTemporaryDir home;
      ASSERT_TRUE(home.isValid());
      const QString user = home.filePath(u"config"_s);
      const QString xdg = home.filePath(u"xdg"_s);
      WriteFile((office ? xdg : user) + u"/kestrune/kestrune.conf"_s,
                "# deployed by hand\r\n[General]\r\nBoardDataSource=" + row.line +
                    "\r\nBoardCatalog = office\n");
      qputenv("XDG_CONFIG_HOME", user.toUtf8());
      qputenv("XDG_CONFIG_DIRS", xdg.toUtf8());
      QtSettings settings;
      EXPECT_EQ(settings.Value(u"BoardDataSource"_s, u"none"_s), row.value)
          << row.name << (office ? " (office)" : " (user)");
      EXPECT_EQ(settings.Value(u"BoardCatalog"_s), u"office"_s) << row.name;
    }
  }
}

// What the program stores reads back the same, through the program and by
// hand: plain values stand as they are, others are quoted; the file's other
// lines stay.
TEST(QtSettings, StoredValuesReadBackTheSameByHand) {
  const struct {
    QString value;
    QByteArray line;
  } rows[] = {
      {u"127.0.0.1,1433"_s, "BoardDataSource=127.0.0.1,1433"},
      {u"host\\instance"_s, "BoardDataSource=host\\instance"},
      {u"/srv/board files/board.db"_s, "BoardDataSource=/srv/board files/board.db"},
      {u"供电所"_s, "BoardDataSource=供电所"},
      {u" padded "_s, "BoardDataSource=\" padded \""},
      {u"\"quoted\""_s, "BoardDataSource=\"\\\"quoted\\\"\""},
      {u"two\nlines\\"_s, "BoardDataSource=\"two\\nlines\\\\\""},
      {u""_s, "BoardDataSource="},
  };
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString path = home.filePath(u"kestrune.conf"_s);
  WriteFile(path, "; kept\n[General]\nMapSiteRoot=https://map.example\n\n[Other]\nx=1\n");
  for (const auto& row : rows) {
    QtSettings(path).SetValue(u"BoardDataSource"_s, row.value);
    EXPECT_EQ(QtSettings(path).Value(u"BoardDataSource"_s), row.value) << row.line.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.count(row.line), 1) << row.line.toStdString();
    EXPECT_EQ(lines.mid(0, 3),
              (QList<QByteArray>{"; kept", "[General]", "MapSiteRoot=https://map.example"}));
    EXPECT_EQ(lines[3], row.line);
    EXPECT_TRUE(lines.contains("[Other]") && lines.contains("x=1"));
  }
  // A file without a [General] section gets one; the other section's key
  // of the same name is not touched.
  WriteFile(path, "[Other]\nBoardCatalog=theirs\n");
  QtSettings(path).SetValue(u"BoardCatalog"_s, u"ours"_s);
  EXPECT_EQ(QtSettings(path).Value(u"BoardCatalog"_s), u"ours"_s);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[General]\nBoardCatalog=ours\n[Other]\nBoardCatalog=theirs\n");
}

}  // namespace
}  // namespace kestrune
