// SPDX-License-Identifier: GPL-3.0-or-later
// A save that finds another program's lock waits for it as the program
// wires it (WaitWhileRunning): the window's event loop runs meanwhile, so
// windows repaint and timers fire instead of the window freezing.

#include <gtest/gtest.h>

#include <QLockFile>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "IniText.h"
#include "QtSettings.h"
#include "WaitWhileRunning.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

TEST(SettingsWaitTest, TheEventLoopRunsWhileASaveWaitsForAnotherProgramsLock) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"kestrune.conf"_s);
  QtSettings settings(path);
  settings.SetWaiter([](const std::function<void()>& work) { WaitWhileRunning(work); });
  auto held = std::make_unique<QLockFile>(path + u".lock"_s);
  ASSERT_TRUE(held->tryLock(0));
  // The other program gives the lock back from a timer of this thread: only
  // an event loop that runs during the wait lets it.
  int ticks = 0;
  QTimer ticker;
  ticker.setInterval(20);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start();
  QTimer::singleShot(300, [&] { held.reset(); });
  const SettingsSave save = settings.SetValue(u"BoardCatalog"_s, u"waited"_s);
  EXPECT_TRUE(save.saved) << save.reason.toStdString();
  EXPECT_FALSE(held) << "the lock was not given back during the wait";
  EXPECT_GE(ticks, 5);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(IniValue(file.readAll(), u"BoardCatalog"_s), u"waited"_s);
}

}  // namespace
}  // namespace kestrune
