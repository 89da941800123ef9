// SPDX-License-Identifier: GPL-3.0-or-later
// Form5 with scripted dialogs, an in-memory clipboard and board, and a fake
// main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "BoardRules.h"
#include "FakeBoardHost.h"
#include "FakePlatform.h"
#include "Form5.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Builds Form5 on fakes, clicks its buttons and ticks its timer by hand, then checks the window's
// texts, the clipboard, the dialogs asked and the stored board. Constructing the form already
// reads the board, so whatever a test wants the first read to meet is set before Load(). Dialog
// answers are queued before the click that uses them, and the fixture fails a test that leaves one
// unused.
const QString kNotSet = u"【留言簿还没有设置，请点“刷新”设置】"_s;

// Starts with complete settings and a stored password, so Load() asks nothing unless a test
// removes some. The form is declared last and therefore destroyed first, while the fakes, host and
// settings it was built on still exist.
class Form5Test : public ::testing::Test {
 protected:
  Form5Test() {
    fake.settings->values = {{u"BoardDataSource"_s, u"db1"_s},
                             {u"BoardCatalog"_s, u"office"_s},
                             {u"BoardUserId"_s, u"board"_s}};
    fake.passwords->secrets.insert(u"BoardPassword"_s, u"pw"_s);
    fake.boardDatabase->value = u"old\r\n\r\n"_s;
  }
  ~Form5Test() override { EXPECT_TRUE(fake.dialogs->AllAnswered()); }

  // Replaces the form of an earlier call, so a reference from that call must not be used
  // afterwards. The database comes from fake.platform, not from fake.boardDatabase: a test that
  // swaps the board has to set both pointers.
  Form5& Load() {
    form = std::make_unique<Form5>(*fake.dialogs, *fake.clipboard, *fake.clock,
                                   *fake.platform.boardDatabase, host, settings);
    return *form;
  }
  QStringList Prompts() const {
    QStringList prompts;
    for (const auto& asked : fake.dialogs->AskedSoFar()) prompts << asked.prompt;
    return prompts;
  }
  // The text a post is expected to store for `message`. It matches only while the fake clock still
  // stands where it stood at the click.
  QString Entry(const QString& message) const {
    return BoardEntry(GeneralDateTime(fake.clock->now), message);
  }
  void Select(TextBox& box, int start, int length) {
    box.SetSelStart(start);
    box.SetSelLength(length);
  }

  FakePlatform fake;
  FakeBoardHost host;
  BoardSettings settings{*fake.settings, *fake.passwords, *fake.dialogs};
  std::unique_ptr<Form5> form;
};

TEST_F(Form5Test, LoadShowsTheBoardAndStartsTheTimer) {
  Form5& f = Load();
  EXPECT_EQ(f.Caption(), u"留言板 - 不登录也能发，全员可见"_s);
  EXPECT_EQ(f.Text2.Text(), u"old\r\n\r\n"_s);
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_EQ(f.Timer1.Interval(), 60000);
  // Asserted, because the indexing below needs an element; one entry also means that loading
  // opened the board once.
  ASSERT_EQ(fake.boardDatabase->opened.size(), 1);
  EXPECT_EQ(fake.boardDatabase->opened[0],
            u"Provider=SQLOLEDB;Password=pw;Persist Security Info=False;User ID=board;"
            u"Initial Catalog=office;Data Source=db1"_s);
  EXPECT_EQ(fake.boardDatabase->drivers[0], u"FreeTDS"_s);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Form5Test, ANullValueOrNoRowIsAnEmptyBoard) {
  fake.boardDatabase->value = std::nullopt;
  EXPECT_EQ(Load().Text2.Text(), u""_s);
  fake.boardDatabase->hasRow = false;
  // Text that is not on the board, so the check below proves that the refresh cleared the box and
  // did not just leave it empty.
  form->Text2.SetText(u"typed"_s);
  form->Command2.Click();
  EXPECT_EQ(form->Text2.Text(), u""_s);
}

TEST_F(Form5Test, MissingSettingsAreOfferedByTheRefreshButtonNotByLoadOrTimer) {
  // Both are cleared: with only the password gone, Load() would ask for it, as the next test
  // shows.
  fake.settings->values.clear();
  fake.passwords->secrets.clear();
  Form5& f = Load();
  EXPECT_EQ(f.Text2.Text(), kNotSet);
  f.Timer1.Tick();
  EXPECT_TRUE(fake.dialogs->AskedSoFar().empty());
  EXPECT_TRUE(f.Timer1.Enabled());

  fake.dialogs->AnswerInputFields(
      std::vector<QString>{u"db1"_s, u"office"_s, u"board"_s, u"pw2"_s, u"FreeTDS"_s});
  f.Command2.Click();
  ASSERT_EQ(fake.dialogs->AskedSoFar().size(), 1u);
  EXPECT_EQ(fake.dialogs->AskedSoFar()[0].title, u"留言簿设置"_s);
  // The click that saved the settings also read the board; no second refresh is needed.
  EXPECT_EQ(f.Text2.Text(), u"old\r\n\r\n"_s);
  EXPECT_TRUE(fake.boardDatabase->opened.back().contains(u"Password=pw2;"_s));
}

// With the server, database and user deployed and no password stored,
// opening the board, the refresh button and a post ask for the password
// alone, masked; the timer never asks.
TEST_F(Form5Test, OnlyThePasswordMissingAsksForThePasswordAlone) {
  fake.passwords->secrets.clear();
  // Queued before Load() because opening the board asks for the password itself; nullopt is a
  // cancel.
  fake.dialogs->AnswerInputFields(std::nullopt);
  Form5& f = Load();
  ASSERT_EQ(fake.dialogs->AskedSoFar().size(), 1u);
  const auto& asked = fake.dialogs->AskedSoFar()[0];
  EXPECT_EQ(asked.title, u"留言簿密码"_s);
  ASSERT_EQ(asked.fields.size(), 1u);
  EXPECT_TRUE(asked.fields[0].masked);
  EXPECT_EQ(asked.fields[0].value, u""_s);
  EXPECT_EQ(f.Text2.Text(), u"【还没有输入留言簿的密码，请点“刷新”输入】"_s);
  // After the cancel no connection is tried without a password.
  EXPECT_TRUE(fake.boardDatabase->opened.isEmpty());

  f.Timer1.Tick();
  EXPECT_EQ(fake.dialogs->AskedSoFar().size(), 1u);

  fake.dialogs->AnswerInputFields(std::vector<QString>{u"s;e}cret"_s});
  f.Command2.Click();
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().title, u"留言簿密码"_s);
  EXPECT_EQ(f.Text2.Text(), u"old\r\n\r\n"_s);
  EXPECT_EQ(fake.passwords->secrets.value(u"BoardPassword"_s), u"s;e}cret"_s);
  EXPECT_FALSE(fake.settings->values.contains(u"BoardPassword"_s));

  // Forgetting the password again makes the post, too, run into the question.
  fake.passwords->secrets.clear();
  f.Text1.SetText(u"abc"_s);
  // The post confirms first and asks for the password second, which is why the password dialog is
  // the last one recorded below.
  fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  fake.dialogs->AnswerInputFields(std::vector<QString>{u"pw3"_s});
  f.Command1.Click();
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().title, u"留言簿密码"_s);
  EXPECT_EQ(fake.boardDatabase->value, Entry(u"abc"_s) + u"\r\n\r\nold\r\n\r\n"_s);
  EXPECT_TRUE(fake.boardDatabase->opened.back().startsWith(u"Provider=SQLOLEDB;Password=pw3;"_s));
}

TEST_F(Form5Test, PostPutsTheEntryInFront) {
  Form5& f = Load();
  f.Text1.SetText(u"abc"_s);
  fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  f.Command1.Click();
  // The new entry, an empty line, then the old board unchanged.
  const QString stored = Entry(u"abc"_s) + u"\r\n\r\nold\r\n\r\n"_s;
  EXPECT_EQ(fake.boardDatabase->value, stored);
  EXPECT_EQ(f.Text2.Text(), stored);
  EXPECT_EQ(f.Text1.Text(), u""_s);
  ASSERT_EQ(fake.dialogs->AskedSoFar().size(), 1u);
  EXPECT_EQ(fake.dialogs->AskedSoFar()[0].prompt, u"确定要发表这条留言吗?"_s);
  EXPECT_EQ(fake.dialogs->AskedSoFar()[0].title, u"是否要发表留言"_s);
  EXPECT_EQ(fake.dialogs->AskedSoFar()[0].buttons, MsgBoxButtons::YesNo);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Form5Test, MessagesThatAreNotPosted) {
  const struct {
    const char* name;
    QString message;
    // Empty where the box only informs and no answer is scripted; "No" is the one row that gets as
    // far as the question.
    std::optional<MsgBoxResult> answer;
    // The last box expected. 3001 is one above the limit, and the next test covers 3000.
    QString prompt;
  } rows[] = {
      {"empty", u""_s, std::nullopt, u"不能发表空留言..."_s},
      {"3001", QString(3001, u'x'), std::nullopt, u"不能发表三千字节以上太长的留言..."_s},
      {"No", u"abc"_s, MsgBoxResult::No, u"确定要发表这条留言吗?"_s},
  };
  Form5& f = Load();
  for (const auto& row : rows) {
    f.Text1.SetText(row.message);
    if (row.answer) fake.dialogs->AnswerMsgBox(*row.answer);
    f.Command1.Click();
    EXPECT_EQ(Prompts().back(), row.prompt) << row.name;
    EXPECT_EQ(f.Text1.Text(), row.message) << row.name;
    // The count covers all rows so far, so a replace in an earlier row would show up here as well.
    EXPECT_EQ(fake.boardDatabase->replaces, 0) << row.name;
  }
}

TEST_F(Form5Test, ExactlyThreeThousandIsPosted) {
  Form5& f = Load();
  // Each of these characters takes three bytes in UTF-8, 9000 in all, and the post still goes
  // through: the limit counts UTF-16 units.
  f.Text1.SetText(QString(3000, u'留'));
  fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  f.Command1.Click();
  EXPECT_EQ(fake.boardDatabase->value, Entry(QString(3000, u'留')) + u"\r\n\r\nold\r\n\r\n"_s);
}

// Whatever stops a post, the user's own words stay in Text1 (not the
// header-prefixed entry), one box says why, and nothing is stored.
TEST_F(Form5Test, AFailedPostKeepsTheMessageAndSaysWhy) {
  struct Row {
    const char* name;
    std::function<void(FakeBoardDatabase&)> fault;
    QString prompt;
  };
  const Row rows[] = {
      {"no connection", [](FakeBoardDatabase& db) { db.openFails = BoardStatus::Unreachable; },
       u"留言没有发出：连不上留言簿服务器。\r\nscripted"_s},
      {"no row", [](FakeBoardDatabase& db) { db.hasRow = false; },
       u"留言没有发出：留言簿的数据表里没有记录。"_s},
      {"changed meanwhile",
       [](FakeBoardDatabase& db) { db.beforeReplace = [&db] { db.value = u"other\r\n\r\n"_s; }; },
       u"留言没有发出：留言簿刚被别人更新过，请再发一次。"_s},
  };
  for (const Row& row : rows) {
    fake.boardDatabase = std::make_shared<FakeBoardDatabase>();
    fake.boardDatabase->value = u"old\r\n\r\n"_s;
    fake.platform.boardDatabase = fake.boardDatabase;
    Form5& f = Load();
    row.fault(*fake.boardDatabase);
    const std::optional<QString> before = fake.boardDatabase->value;
    const std::size_t asked = fake.dialogs->AskedSoFar().size();
    f.Text1.SetText(u"my words"_s);
    fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
    f.Command1.Click();
    EXPECT_EQ(f.Text1.Text(), u"my words"_s) << row.name;
    ASSERT_EQ(fake.dialogs->AskedSoFar().size(), asked + 2) << row.name;
    EXPECT_EQ(Prompts().back(), row.prompt) << row.name;
    EXPECT_EQ(fake.dialogs->AskedSoFar().back().buttons, MsgBoxButtons::Ok) << row.name;
    if (row.name != std::string("changed meanwhile")) {
      EXPECT_EQ(fake.boardDatabase->value, before) << row.name;
    } else {
      // Nothing of ours stored; the board shown is the one that won.
      EXPECT_EQ(fake.boardDatabase->value, u"other\r\n\r\n"_s);
      EXPECT_EQ(f.Text2.Text(), u"other\r\n\r\n"_s);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << row.name;
  }
}

TEST_F(Form5Test, PasteAndPostAsksFirst) {
  Form5& f = Load();
  f.Command5.Click();  // empty clipboard: nothing
  EXPECT_TRUE(fake.dialogs->AskedSoFar().empty());

  fake.clipboard->SetText(u"from the clipboard"_s);
  fake.dialogs->AnswerMsgBox(MsgBoxResult::No);
  f.Command5.Click();
  // Exactly one prompt in total, so the click with the empty clipboard asked nothing.
  EXPECT_EQ(Prompts(), QStringList{u"确定要发表这条留言吗?"_s});
  EXPECT_EQ(f.Text1.Text(), u"from the clipboard"_s);
  EXPECT_EQ(fake.boardDatabase->replaces, 0);

  fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  f.Command5.Click();
  // The text was still in Text1 from the refused attempt, yet it is stored once: pasting replaces
  // the box's content and does not append.
  EXPECT_EQ(fake.boardDatabase->value, Entry(u"from the clipboard"_s) + u"\r\n\r\nold\r\n\r\n"_s);
  EXPECT_EQ(f.Text1.Text(), u""_s);
}

TEST_F(Form5Test, CopyCommandsWithoutASelectionDoNothing) {
  Form5& f = Load();
  f.Window()->show();
  fake.clipboard->SetText(u"keep"_s);
  for (CommandButton* command : {&f.Command3, &f.Command4, &f.Command6}) {
    // A caret without a selection; the clipboard's "keep" would be lost if a command copied the
    // empty text.
    Select(f.Text2, 2, 0);
    command->Click();
    EXPECT_EQ(fake.clipboard->GetText(), u"keep"_s);
    EXPECT_TRUE(f.Window()->isVisible());
    EXPECT_TRUE(f.Timer1.Enabled());
  }
  EXPECT_TRUE(host.shownInQr.isEmpty());
}

TEST_F(Form5Test, CopyCommandsWithASelection) {
  fake.boardDatabase->value = u"■head\r\n工单 0308\r\n\r\n"_s;
  Form5& f = Load();
  f.Window()->show();

  // Offsets count from 0: "■head" takes 0 to 4, CR LF 5 and 6, so 7 characters from 7 are the
  // whole second line.
  Select(f.Text2, 7, 7);
  f.Command3.Click();
  EXPECT_EQ(fake.clipboard->GetText(), u"工单 0308"_s);
  EXPECT_TRUE(f.Window()->isVisible());
  EXPECT_TRUE(f.Timer1.Enabled());

  Select(f.Text2, 1, 6);  // a CR LF counts as two
  f.Command4.Click();
  EXPECT_EQ(fake.clipboard->GetText(), u"head\r\n"_s);
  EXPECT_FALSE(f.Window()->isVisible());
  EXPECT_FALSE(f.Timer1.Enabled());
  // Hidden with its timer stopped, but not unloaded, so the same form can be shown again.
  EXPECT_FALSE(f.IsUnloaded());

  // Command4 hid the window and stopped the timer; both are restored so the checks after Command6
  // mean something.
  f.Window()->show();
  f.Timer1.SetEnabled(true);
  Select(f.Text2, 10, 4);
  f.Command6.Click();
  EXPECT_EQ(fake.clipboard->GetText(), u"0308"_s);
  EXPECT_EQ(host.shownInQr, QStringList{u"0308"_s});
  EXPECT_FALSE(f.Window()->isVisible());
  EXPECT_FALSE(f.Timer1.Enabled());
  // Hiding the window this way does not dock the main window; closing it can, as
  // ClosingDocksAShownMainWindowOnly checks.
  EXPECT_EQ(host.docks, 0);
}

TEST_F(Form5Test, TimerRefreshesAndStartsAgain) {
  Form5& f = Load();
  fake.boardDatabase->value = u"newer"_s;
  f.Timer1.Tick();
  EXPECT_EQ(f.Text2.Text(), u"newer"_s);
  EXPECT_TRUE(f.Timer1.Enabled());
}

// An unreachable server never leaves an empty board that looks real, and
// the minute's refresh shows no box.
TEST_F(Form5Test, AnUnreachableBoardSaysSoInTheWindow) {
  fake.boardDatabase->openFails = BoardStatus::Unreachable;
  Form5& f = Load();
  EXPECT_TRUE(f.Text2.Text().startsWith(u"【连不上留言簿服务器，一分钟后自动重试】"_s));
  f.Timer1.Tick();
  EXPECT_TRUE(f.Text2.Text().startsWith(u"【连不上留言簿服务器"_s));
  EXPECT_TRUE(f.Timer1.Enabled());
  fake.boardDatabase->openFails = BoardStatus::LoginRefused;
  f.Timer1.Tick();
  EXPECT_EQ(f.Text2.Text(), u"【留言簿服务器拒绝了用户名或密码，请点“刷新”重新输入密码】"_s);
  fake.boardDatabase->openFails.reset();
  fake.boardDatabase->readFails = BoardStatus::Failed;
  f.Timer1.Tick();
  EXPECT_TRUE(f.Text2.Text().startsWith(u"【读不到留言簿】"_s));
  EXPECT_TRUE(fake.dialogs->AskedSoFar().empty());
}

TEST_F(Form5Test, ClosingDocksAShownMainWindowOnly) {
  const struct {
    int top;
    // Only a Top above 0 docks: 1000 does, while 0 and -850, the Top the fake host takes once
    // docked, do not.
    int docks;
  } rows[] = {{1000, 1}, {-850, 0}, {0, 0}};
  for (const auto& row : rows) {
    host.top = row.top;
    host.docks = 0;
    // A new form for each row, since the previous one is already unloaded.
    Load().Unload();
    EXPECT_TRUE(form->IsUnloaded());
    EXPECT_EQ(host.docks, row.docks) << row.top;
  }
}

}  // namespace
}  // namespace kestrune
