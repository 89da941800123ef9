// SPDX-License-Identifier: GPL-3.0-or-later
// A server that cannot be reached, through the FreeTDS driver, on loopback
// only: a closed port, and a listener whose connections are accepted by
// the kernel and never answered.  Each must end within the login timeout
// (the bound below only proves that nothing hangs).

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

constexpr qint64 kHangsMs = 30000;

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
  EXPECT_LT(clock.elapsed(), kHangsMs);
  EXPECT_EQ(failure.status, BoardStatus::Unreachable) << failure.detail.toStdString();
  EXPECT_FALSE(failure.detail.contains(u"pw"_s));
}

TEST(OdbcFault, SilentServerGivesUpAtTheLoginTimeout) {
  LoopbackListener listener;
  ASSERT_GT(listener.Port(), 0);
  OdbcBoardDatabase database;
  BoardWrite failure;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(database.Open(ConnectionTo(listener.Port()), u"FreeTDS"_s, &failure), nullptr);
  std::cout << "silent listener: " << clock.elapsed() << " ms\n";
  EXPECT_LT(clock.elapsed(), kHangsMs);
  EXPECT_EQ(failure.status, BoardStatus::Unreachable) << failure.detail.toStdString();
}

}  // namespace
}  // namespace kestrune
