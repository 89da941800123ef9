// SPDX-License-Identifier: GPL-3.0-or-later
// However a run ends that can still run code (the exit button, SIGTERM,
// SIGINT, SIGHUP, no display at all), nothing of the board's private data
// source is left; after SIGKILL, the next start removes it.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <iostream>

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

class EndOnSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(Runtime()));
    QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(QProcess::execute(u"sqlite3"_s, {dir.filePath(u"board.db"_s),
                                               u"create table config (gbook text)"_s}),
              0);
  }
  QString Runtime() const { return dir.filePath(u"run"_s); }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, Runtime());
    env.remove(u"ODBCINI"_s);
    // The probe makes windows' application object, on no screen.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return env;
  }
  // Starts a run that has used the board; returns the folder of its odbc.ini.
  QString Start(QProcess& run) const {
    run.setProcessEnvironment(Environment());
    run.start(QStringLiteral(KESTRUNE_BOARD_RUN_PROBE), {dir.filePath(u"board.db"_s)});
    if (!run.waitForReadyRead(30000)) return {};
    const QString line = QString::fromLocal8Bit(run.readLine()).trimmed();
    if (!line.startsWith(u"connected "_s)) return {};
    return QFileInfo(line.mid(10)).path();
  }
  QStringList Left() const {
    return QDir(Runtime()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
  }

  QTemporaryDir dir;
};

TEST_F(EndOnSignalsTest, ASignalEndsTheRunAndTheDataSourceGoesWithIt) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    QProcess run;
    const QString folder = Start(run);
    ASSERT_FALSE(folder.isEmpty()) << run.readAllStandardError().toStdString();
    EXPECT_EQ(QFileInfo(folder).path(), Runtime());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The file went once the driver had read it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    ::kill(static_cast<pid_t>(run.processId()), number);
    ASSERT_TRUE(run.waitForFinished(30000)) << number;
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << number;
    EXPECT_EQ(run.exitCode(), 128 + number);
    EXPECT_EQ(Left(), QStringList()) << number;
  }
}

// A signal while a read waits behind another program's lock (SQLite's
// BEGIN EXCLUSIVE, held far longer than any timeout): the run ends within
// a second, with the signal's status, and its data source goes too.  The
// SQLite driver holds a cancel until the lock is gone, so the run ends
// without waiting for the call.
TEST_F(EndOnSignalsTest, ASignalDuringAReadBehindALockEndsTheRunAtOnce) {
  QProcess run;
  run.setProcessEnvironment(Environment());
  run.start(QStringLiteral(KESTRUNE_BOARD_RUN_PROBE), {dir.filePath(u"board.db"_s), u"read"_s});
  ASSERT_TRUE(run.waitForReadyRead(30000));
  ASSERT_TRUE(run.readLine().startsWith("connected "));

  QProcess holder;
  holder.start(u"sqlite3"_s, {dir.filePath(u"board.db"_s)});
  ASSERT_TRUE(holder.waitForStarted(30000));
  holder.write("begin exclusive;\nselect 'locked';\n");
  ASSERT_TRUE(holder.waitForReadyRead(30000));
  ASSERT_TRUE(holder.readAll().startsWith("locked"));

  run.write("go\n");
  ASSERT_TRUE(run.waitForReadyRead(30000));
  ASSERT_TRUE(run.readLine().startsWith("reading"));
  QElapsedTimer clock;
  clock.start();
  ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
  ASSERT_TRUE(run.waitForFinished(30000));
  const qint64 ms = clock.elapsed();
  std::cout << "SIGTERM during a read behind a lock: ended after " << ms << " ms\n";
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode(), 128 + SIGTERM);
  EXPECT_LT(ms, 5000);  // about 0.75 s here; the lock is held for good
  EXPECT_EQ(Left(), QStringList());
  // The read never came back: the lock is still held.
  EXPECT_FALSE(run.readAll().contains("read "));
  holder.write("rollback;\n.quit\n");
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(30000));
}

TEST_F(EndOnSignalsTest, AfterSigkillTheNextStartRemovesTheFolder) {
  QProcess killed;
  const QString left = Start(killed);
  ASSERT_FALSE(left.isEmpty());
  killed.kill();
  ASSERT_TRUE(killed.waitForFinished(30000));
  EXPECT_TRUE(QFileInfo(left).isDir());
  QProcess next;
  const QString folder = Start(next);
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(left));
  next.terminate();
  ASSERT_TRUE(next.waitForFinished(30000));
  EXPECT_EQ(Left(), QStringList());
}

// The program itself: SIGTERM ends it the same way (status 128 + 15); with
// no display it makes nothing of the data source to begin with.
TEST_F(EndOnSignalsTest, TheProgramEndsOnSigtermAndWithoutADisplayLeavesNothing) {
  QProcessEnvironment env = Environment();
  env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(KESTRUNE_PROGRAM), QStringList());
  ASSERT_TRUE(program.waitForStarted(30000));
  // Once the loop runs, the signal is taken by it; before, it waits in the
  // pipe for the loop.
  program.waitForFinished(1500);
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 128 + SIGTERM);
  EXPECT_EQ(Left(), QStringList());

  env.remove(u"QT_QPA_PLATFORM"_s);
  env.remove(u"DISPLAY"_s);
  env.remove(u"WAYLAND_DISPLAY"_s);
  QProcess noDisplay;
  noDisplay.setProcessEnvironment(env);
  noDisplay.start(QStringLiteral(KESTRUNE_PROGRAM), QStringList());
  ASSERT_TRUE(noDisplay.waitForFinished(30000));
  EXPECT_EQ(noDisplay.exitCode(), 1);
  EXPECT_EQ(Left(), QStringList());
}

}  // namespace
}  // namespace kestrune
