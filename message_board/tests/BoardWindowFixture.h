// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board window over a real database through the real ODBC code: the
// fake platform holding the board's settings, and the steps a window test
// takes (load the window, post a message answering Yes, the entry a post
// makes at the fake clock's time).

#include <gtest/gtest.h>

#include <memory>

#include "BoardAccess.h"
#include "BoardRules.h"
#include "BoardSettings.h"
#include "FakeBoardHost.h"
#include "FakePlatform.h"
#include "Form5.h"
#include "OdbcBoardDatabase.h"

namespace kestrune::testing {

class BoardWindowFixture : public ::testing::Test {
 protected:
  BoardWindowFixture() { fake.platform.boardDatabase = std::make_shared<OdbcBoardDatabase>(); }
  ~BoardWindowFixture() override { EXPECT_TRUE(fake.dialogs->AllAnswered()); }

  // The board's settings and password, as the window reads them.
  void SetLocation(const BoardLocation& location) {
    using namespace Qt::StringLiterals;
    location_ = location;
    fake.settings->values = {{u"BoardDataSource"_s, location.dataSource},
                             {u"BoardCatalog"_s, location.catalog},
                             {u"BoardUserId"_s, location.userId},
                             {u"BoardDriver"_s, location.driver}};
    fake.passwords->secrets.insert(u"BoardPassword"_s, location.password);
  }
  BoardLocation Location() const { return location_; }

  Form5& Load() {
    form = std::make_unique<Form5>(*fake.dialogs, *fake.clipboard, *fake.clock,
                                   *fake.platform.boardDatabase, host, settings);
    return *form;
  }
  void Post(const QString& message) {
    form->Text1.SetText(message);
    fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
    form->Command1.Click();
  }
  QString Entry(const QString& message) const {
    return BoardEntry(GeneralDateTime(fake.clock->now), message);
  }

  FakePlatform fake;
  FakeBoardHost host;
  BoardSettings settings{*fake.settings, *fake.passwords, *fake.dialogs};
  std::unique_ptr<Form5> form;

 private:
  BoardLocation location_;
};

}  // namespace kestrune::testing
