// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

}  // namespace
}  // namespace kestrune
