// SPDX-License-Identifier: GPL-3.0-or-later
// The real path-copy tool on a display of the test's own, with no
// clipboard manager: a file chosen through its dialog (typed with xdotool)
// can still be pasted by another program after the dialog has gone, and the
// tool ends once another program takes the clipboard.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "XvfbDisplay.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// The visible windows of process `pid`, as xdotool lists them.
QStringList WindowsOf(testing::XvfbDisplay& display, qint64 pid) {
  const QByteArray ids = display.Run(
      u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)}, 5000);
  return QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts);
}

TEST(PathCopierTest, ChosenPathOutlivesTheDialogUntilAnotherOwnerComes) {
  testing::XvfbDisplay display;
  ASSERT_TRUE(display.Ok()) << "Xvfb did not start";
  QTemporaryDir home;
  ASSERT_TRUE(QDir(home.path()).mkpath(u"Pictures"_s));
  const QString photo = home.filePath(u"Pictures/DSC 0001_GPS.JPG"_s);
  QFile file(photo);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xFF\xD8\xFF\xD9");
  file.close();

  QProcess tool;
  QProcessEnvironment env = display.Environment();
  env.insert(u"HOME"_s, home.path());
  env.remove(u"XDG_PICTURES_DIR"_s);
  tool.setProcessEnvironment(env);
  tool.setProcessChannelMode(QProcess::ForwardedChannels);
  tool.start(QString::fromUtf8(KESTRUNE_PATH_TOOL), {});
  ASSERT_TRUE(tool.waitForStarted(10000));

  QStringList windows;
  for (QDeadlineTimer deadline(20000); windows.isEmpty() && !deadline.hasExpired();) {
    windows = WindowsOf(display, tool.processId());
    if (windows.isEmpty()) QThread::msleep(100);
  }
  ASSERT_FALSE(windows.isEmpty()) << "no dialog appeared";
  const QString dialog = windows.first();
  display.Run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, dialog});
  QThread::msleep(300);
  display.Run(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"15"_s, photo});
  QThread::msleep(300);
  display.Run(u"xdotool"_s, {u"key"_s, u"Return"_s});

  // The dialog goes; a completion list may take the first Return.
  for (QDeadlineTimer deadline(15000); !deadline.hasExpired();) {
    if (WindowsOf(display, tool.processId()).isEmpty()) break;
    QThread::msleep(500);
    if (!WindowsOf(display, tool.processId()).isEmpty())
      display.Run(u"xdotool"_s, {u"key"_s, u"Return"_s});
  }
  ASSERT_TRUE(WindowsOf(display, tool.processId()).isEmpty()) << "the dialog stayed";
  QThread::msleep(500);
  ASSERT_EQ(tool.state(), QProcess::Running) << "the tool ended with its window";

  const QByteArray pasted =
      display.Run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s}, 10000);
  EXPECT_EQ(QString::fromUtf8(pasted), photo);

  // Another program takes the clipboard: the tool has nothing left to do.
  const QString other = home.filePath(u"other.txt"_s);
  QFile otherFile(other);
  ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
  otherFile.write("something else");
  otherFile.close();
  display.Run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-i"_s, other}, 10000);
  EXPECT_TRUE(tool.waitForFinished(15000)) << "the tool did not end";
  EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(tool.exitCode(), 0);
  if (tool.state() != QProcess::NotRunning) {
    tool.kill();
    tool.waitForFinished(3000);
  }
}

}  // namespace
}  // namespace kestrune
