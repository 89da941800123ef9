// SPDX-License-Identifier: GPL-3.0-or-later
// The board window against a server that cannot be reached, through the
// real FreeTDS driver on loopback: a closed port, and a listener that
// accepts and never answers.  Refresh and post come back (the bound only
// proves nothing hangs), the window says why and keeps the message.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <iostream>
#include <memory>

#include "FakeBoardHost.h"
#include "FakePlatform.h"
#include "Form5.h"
#include "LoopbackListener.h"
#include "OdbcBoardDatabase.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::LoopbackListener;

// The window's database is given a 1 s login timeout: the silent server's
// calls must each end at that bound (a margin for the machine's load), the
// closed port's well before it.
constexpr qint64 kTimeoutMs = 1000;
constexpr qint64 kEarlyMarginMs = 100;
constexpr qint64 kLateMarginMs = 1500;

void ExpectBound(qint64 ms, bool listening, const char* what) {
  if (listening) {
    EXPECT_GE(ms, kTimeoutMs - kEarlyMarginMs) << what;
    EXPECT_LE(ms, kTimeoutMs + kLateMarginMs) << what;
  } else {
    EXPECT_LT(ms, kTimeoutMs) << what;
  }
}

void RunAgainst(bool listening) {
  LoopbackListener listener;
  ASSERT_GT(listener.Port(), 0);
  if (!listening) listener.Close();
  FakePlatform fake;
  FakeBoardHost host;
  fake.platform.boardDatabase = std::make_shared<OdbcBoardDatabase>(1, 1);
  fake.settings->values = {
      {u"BoardDataSource"_s, u"127.0.0.1,"_s + QString::number(listener.Port())},
      {u"BoardCatalog"_s, u"office"_s},
      {u"BoardUserId"_s, u"board"_s}};
  fake.passwords->secrets.insert(u"BoardPassword"_s, u"pw"_s);
  BoardSettings settings(*fake.settings, *fake.passwords, *fake.dialogs);
  const char* name = listening ? "silent listener" : "closed port";

  QElapsedTimer clock;
  clock.start();
  Form5 form(*fake.dialogs, *fake.clipboard, *fake.clock, *fake.platform.boardDatabase, host,
             settings);
  const qint64 loadMs = clock.elapsed();
  ExpectBound(loadMs, listening, name);
  EXPECT_TRUE(form.Text2.Text().startsWith(u"【连不上留言簿服务器"_s)) << name;
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_TRUE(fake.dialogs->AskedSoFar().empty()) << name;

  form.Text1.SetText(u"我的留言"_s);
  fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  clock.restart();
  form.Command1.Click();
  const qint64 postMs = clock.elapsed();
  ExpectBound(postMs, listening, name);
  EXPECT_EQ(form.Text1.Text(), u"我的留言"_s) << name;
  ASSERT_EQ(fake.dialogs->AskedSoFar().size(), 2u) << name;
  EXPECT_TRUE(
      fake.dialogs->AskedSoFar()[1].prompt.startsWith(u"留言没有发出：连不上留言簿服务器。"_s))
      << name;
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << name;

  // Still usable: the window answers its other commands.
  form.Text2.SetText(u"abc"_s);
  form.Text2.SetSelStart(0);
  form.Text2.SetSelLength(2);
  form.Command3.Click();
  EXPECT_EQ(fake.clipboard->GetText(), u"ab"_s);
  std::cout << name << ": load " << loadMs << " ms, post " << postMs << " ms\n";
}

TEST(Form5Fault, ClosedPort) {
  RunAgainst(false);
}

TEST(Form5Fault, ListenerThatNeverAnswers) {
  RunAgainst(true);
}

}  // namespace
}  // namespace kestrune
