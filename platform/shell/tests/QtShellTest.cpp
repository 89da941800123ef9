// SPDX-License-Identifier: GPL-3.0-or-later
// Programs start by their path alone, with no shell to read the name, and
// only web links reach the desktop.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "OdbcBoardDatabase.h"
#include "OwnEnvironment.h"
#include "Poll.h"
#include "QtShell.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Waits for a file the started program writes.
QByteArray WaitForFile(const QString& path) {
  QByteArray content;
  const bool written = testing::PollUntil(
      [&] {
        QFile file(path);
        content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return content.endsWith('\n');
      },
      10000);
  return written ? content : QByteArray();
}

TEST(QtShellTest, StartsAProgramByItsPathWithNoShellAndNoArguments) {
  QTemporaryDir folder;
  // A shell would split this name at the blank and run "touch" after ";".
  const QString program = folder.filePath(u"copy path; touch pwned"_s);
  QFile script(program);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/ran\"\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  QtShell shell;
  ASSERT_TRUE(shell.StartProgram(program));
  EXPECT_EQ(WaitForFile(folder.filePath(u"ran"_s)), "0\n");
  EXPECT_FALSE(QFile::exists(folder.filePath(u"pwned"_s)));
  EXPECT_FALSE(QFile::exists(u"pwned"_s));
}

// A program started, and the browser opener, get the environment the
// program was started with: not ODBCINI, which the board's data source
// sets for this process alone, nor a window system the program chose for
// itself.
TEST(QtShellTest, StartedProgramsGetTheEnvironmentTheProgramFound) {
  OdbcBoardDatabase database;  // as in the program, which has set ODBCINI by now
  ASSERT_NE(qgetenv("ODBCINI"), QByteArray());
  const QByteArray platformBefore = qgetenv("QT_QPA_PLATFORM");
  SetForThisProgramOnly("QT_QPA_PLATFORM", "chosen-for-itself");

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto writeScript = [&](const QString& name, const QByteArray& body) {
    QFile script(folder.filePath(name));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n" + body);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  };
  writeScript(u"tool-copy_file_path"_s,
              "env > \"$(dirname \"$0\")/tool.tmp\"; echo end >> "
              "\"$(dirname \"$0\")/tool.tmp\"; mv \"$(dirname "
              "\"$0\")/tool.tmp\" \"$(dirname \"$0\")/tool\"\n");
  // The desktop's link opener, found first on the path.
  writeScript(u"xdg-open"_s,
              "{ env; echo \"link=$1\"; echo end; } > \"$(dirname "
              "\"$0\")/opener.tmp\"; mv \"$(dirname \"$0\")/opener.tmp\" "
              "\"$(dirname \"$0\")/opener\"\n");
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", folder.path().toLocal8Bit() + ":" + path);

  QtShell shell;
  ASSERT_TRUE(shell.StartProgram(folder.filePath(u"tool-copy_file_path"_s)));
  ASSERT_TRUE(shell.OpenLink(u"https://www.google.cn/maps/place/21.5,110.25"_s));
  for (const QString& name : {u"tool"_s, u"opener"_s}) {
    const QList<QByteArray> lines = WaitForFile(folder.filePath(name)).split('\n');
    ASSERT_TRUE(lines.contains("end")) << name.toStdString();
    for (const QByteArray& line : lines) {
      EXPECT_FALSE(line.startsWith("ODBCINI=")) << name.toStdString();
      if (line.startsWith("QT_QPA_PLATFORM=")) {
        EXPECT_EQ(line.mid(16), platformBefore) << name.toStdString();
      }
    }
    EXPECT_EQ(lines.contains("QT_QPA_PLATFORM=" + platformBefore), !platformBefore.isEmpty());
    EXPECT_TRUE(lines.contains("PATH=" + folder.path().toLocal8Bit() + ":" + path))
        << name.toStdString();
  }
  EXPECT_TRUE(WaitForFile(folder.filePath(u"opener"_s))
                  .contains("link=https://www.google.cn/maps/place/21.5,110.25\n"));
  qputenv("PATH", path);
}

TEST(QtShellTest, MissingProgramIsReported) {
  QtShell shell;
  EXPECT_FALSE(shell.StartProgram(u"/no/such/folder/tool-copy_file_path"_s));
  EXPECT_FALSE(shell.StartProgram(QString()));
}

TEST(QtShellTest, OnlyWebLinksAreOpened) {
  QtShell shell;
  for (const QString& link :
       {u""_s, u"/maps/place/21.5,110.25/data=!3m1!1e3"_s, u"file:///etc/passwd"_s,
        u"javascript:alert(1)"_s, u"mailto:someone@example.com"_s, u"https://"_s,
        u"https://exa mple.com/"_s}) {
    EXPECT_FALSE(shell.OpenLink(link)) << link.toStdString();
  }
}

}  // namespace
}  // namespace kestrune
