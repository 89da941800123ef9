// SPDX-License-Identifier: GPL-3.0-or-later
// Programs start by their path alone, with no shell to read the name, and
// only web links reach the desktop.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "QtShell.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Waits for a file the started program writes.
QByteArray WaitForFile(const QString& path) {
  QDeadlineTimer deadline(10000);
  while (!deadline.hasExpired()) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray content = file.readAll();
      if (content.endsWith('\n')) return content;
    }
    QThread::msleep(20);
  }
  return {};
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
