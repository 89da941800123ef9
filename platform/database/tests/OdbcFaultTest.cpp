// SPDX-License-Identifier: GPL-3.0-or-later
// A server that cannot be reached, through the FreeTDS driver, on loopback
// only: a closed port, and a listener whose connections are accepted by
// the kernel and never answered.  The closed port fails at once; the
// silent server is given up at the login timeout: the real 5 s once, and a
// 1 s timeout injected to show the bound follows the setting.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <iostream>

#include "LoopbackListener.h"
#include "OdbcBoardDatabase.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

using testing::LoopbackListener;

QString ConnectionTo(int port) {
  return u"Provider=SQLOLEDB;Password=pw;Persist Security Info=False;User ID=board;"
         u"Initial Catalog=office;Data Source=127.0.0.1,"_s +
         QString::number(port);
}

constexpr qint64 kMarginMs = 1000;

TEST(OdbcFault, ClosedPortIsUnreachable) {
  LoopbackListener listener;
  const int port = listener.Port();
  ASSERT_GT(port, 0);
  listener.Close();
  OdbcBoardDatabase database;
  BoardWrite failure;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(database.Open(ConnectionTo(port), u"FreeTDS"_s, &failure), nullptr);
  std::cout << "closed port: " << clock.elapsed() << " ms\n";
  EXPECT_LT(clock.elapsed(), kMarginMs);
  EXPECT_EQ(failure.status, BoardStatus::Unreachable) << failure.detail.toStdString();
  EXPECT_FALSE(failure.detail.contains(u"pw"_s));
}

TEST(OdbcFault, SilentServerGivesUpAtTheLoginTimeout) {
  const struct {
    int seconds;  // 0: the default
  } rows[] = {{0}, {1}};
  for (const auto& row : rows) {
    LoopbackListener listener;
    ASSERT_GT(listener.Port(), 0);
    auto database = row.seconds ? std::make_unique<OdbcBoardDatabase>(row.seconds, row.seconds)
                                : std::make_unique<OdbcBoardDatabase>();
    const qint64 boundMs = 1000 * (row.seconds ? row.seconds : OdbcBoardDatabase::kTimeoutSeconds);
    BoardWrite failure;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(database->Open(ConnectionTo(listener.Port()), u"FreeTDS"_s, &failure), nullptr);
    const qint64 ms = clock.elapsed();
    std::cout << "silent listener, " << boundMs << " ms timeout: " << ms << " ms\n";
    EXPECT_GE(ms, boundMs - kMarginMs);
    EXPECT_LE(ms, boundMs + kMarginMs);
    EXPECT_EQ(failure.status, BoardStatus::Unreachable) << failure.detail.toStdString();
  }
}

}  // namespace
}  // namespace kestrune
