// SPDX-License-Identifier: GPL-3.0-or-later
// A hundred board connections in one run, through the SQLite3 ODBC driver
// (which unixODBC would unload after each): LeakSanitizer finds nothing
// left behind at exit.  The connections run in a program of their own,
// which loads nothing for the driver beforehand as the tests' own helpers
// do.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace kestrune {
namespace {

TEST(DriverLoadTest, AHundredConnectionsLeakNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray file = dir.filePath(QStringLiteral("board.db")).toLocal8Bit();
  ASSERT_EQ(std::system(("sqlite3 '" + file +
                         "' \"create table config (gbook text); insert into config values "
                         "('board');\"")
                            .constData()),
            0);
  const QByteArray report = dir.filePath(QStringLiteral("report")).toLocal8Bit();
  const QByteArray command = "LSAN_OPTIONS=exitcode=23:log_path='" + report +
                             "' ASAN_OPTIONS=" + "detect_leaks=1:exitcode=23:log_path='" + report +
                             "' '" + KESTRUNE_BOARD_CONNECTIONS + "' '" + file + "' 100";
  FILE* run = popen(command.constData(), "r");
  ASSERT_NE(run, nullptr);
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, run) != nullptr;
  const int status = pclose(run);
  EXPECT_TRUE(read);
  EXPECT_STREQ(line, "100\n");
  QByteArray reports;
  for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("report*")})) {
    QFile part(dir.filePath(name));
    if (part.open(QIODevice::ReadOnly)) reports += part.readAll();
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << reports.toStdString();
  EXPECT_FALSE(reports.contains("LeakSanitizer")) << reports.toStdString();
}

}  // namespace
}  // namespace kestrune
