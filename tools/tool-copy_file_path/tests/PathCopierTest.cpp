// SPDX-License-Identifier: GPL-3.0-or-later
// The real path-copy tool on a display of the test's own, with no
// clipboard manager: a file chosen through its dialog (typed with xdotool)
// can still be pasted by another program after the dialog has gone, and the
// tool ends once another program takes the clipboard.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Poll.h"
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
  tool.start(QString::fromUtf8(KESTRUNE_PATH_TOOL), QStringList());
  ASSERT_TRUE(tool.waitForStarted(10000));

  QStringList windows;
  ASSERT_TRUE(testing::PollUntil(
      [&] {
        windows = WindowsOf(display, tool.processId());
        return !windows.isEmpty();
      },
      20000, 50))
      << "no dialog appeared";
  const QString dialog = windows.first();
  // The keys go to the window that has the focus: wait until the dialog has it.
  ASSERT_TRUE(testing::PollUntil(
      [&] {
        display.Run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, dialog});
        return QString::fromLatin1(display.Run(u"xdotool"_s, {u"getwindowfocus"_s})).trimmed() ==
               dialog;
      },
      10000, 50))
      << "the dialog never had the focus";
  display.Run(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"15"_s, photo});
  display.Run(u"xdotool"_s, {u"key"_s, u"Return"_s});

  // The dialog goes; a completion list may take the first Return, so a
  // dialog still there a second later gets another.
  const auto dialogGone = [&] { return WindowsOf(display, tool.processId()).isEmpty(); };
  for (int tries = 0; tries < 10 && !testing::PollUntil(dialogGone, 1000, 50); ++tries) {
    display.Run(u"xdotool"_s, {u"key"_s, u"Return"_s});
  }
  ASSERT_TRUE(dialogGone()) << "the dialog stayed";

  // The tool owns the clipboard now: another program pastes the path.
  QString pasted;
  EXPECT_TRUE(testing::PollUntil(
      [&] {
        pasted = QString::fromUtf8(
            display.Run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s}, 5000));
        return pasted == photo;
      },
      10000, 50))
      << "pasted: " << pasted.toStdString();
  ASSERT_EQ(tool.state(), QProcess::Running) << "the tool ended with its window";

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
