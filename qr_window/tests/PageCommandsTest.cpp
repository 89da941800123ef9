// SPDX-License-Identifier: GPL-3.0-or-later
// The paging commands on the window with scripted answers: the thresholds,
// the question, stepping through the pages to both ends, copying, the
// states of the commands and of their menu entries, and the focus.

#include <gtest/gtest.h>

#include <QWidget>

#include "ClipboardPages.h"
#include "FakePlatform.h"
#include "ImageRead.h"
#include "QrWindowMenu.h"
#include "QrWindowOn.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Digits in a cycle of 7, so that no two pages of 610 are alike.
QString Digits(int length) {
  // Since 610 leaves a remainder of 1 when divided by 7, page 1 starts with 0, page 2 with 1 and
  // page 3 with 2. Showing a neighbouring page by mistake therefore changes the text that the
  // tests compare.
  QString text;
  for (int i = 0; i < length; ++i) text += QChar(u'0' + i % 7);
  return text;
}

const QString kStartCaption = u"工单号文字转二维码 -  码如果很大很复杂，请全屏再扫"_s;

// Each test gets its own fakes and its own window. A test puts text on the fake clipboard, queues
// the answers, clicks a command and then compares the fields, the menu states and the recorded
// questions.
class PageCommandsTest : public ::testing::Test {
 protected:
  PageCommandsTest() : form_(NewQrWindowOn(fake_.platform)) {}

  Form41& form() { return *form_; }
  // The bytes of the code shown, read by zxing-cpp.
  std::optional<std::string> ShownBytes() {
    // Before a code has been made there is no picture to dereference. The nullopt then fails a
    // comparison with expected bytes instead of crashing the test.
    const auto& picture = form().Image1.Picture();
    if (!picture) return std::nullopt;
    return testing::ReadQrBytes(*picture);
  }
  // At least one dialog must have been asked before this is called, because back() on an empty
  // list is undefined.
  const FakeDialogs::Asked& LastAsked() { return fake_.dialogs->AskedSoFar().back(); }
  // Enabled states of "分页显示剪贴板", "下一页", "上一页", "复制全部文本".
  std::vector<bool> PageEntries() {
    // States are collected in the order of the texts below, not in menu order. A text that matches
    // no entry adds nothing, so a renamed entry makes the vector shorter and the comparison fails.
    std::vector<bool> states;
    for (const QString& text :
         {u"分页显示剪贴板(&P)"_s, u"下一页(&N)"_s, u"上一页(&B)"_s, u"复制全部文本(&A)"_s}) {
      for (const auto& section : form().Menu().Sections()) {
        for (const auto& entry : section) {
          if (entry.text == text) states.push_back(entry.enabled());
        }
      }
    }
    return states;
  }
  // The answer is queued before the click because the question comes up, and needs its answer,
  // while the click is being handled. The text has to be longer than 610 characters, since shorter
  // ones do not raise the question.
  void PageWithYes(const QString& text) {
    fake_.clipboard->SetText(text);
    fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
    form().Command7.Click();
  }

  // Declared before form_, so the platform exists when the window is built on it and outlives the
  // window at destruction.
  FakePlatform fake_;
  std::unique_ptr<Form41> form_;
};

TEST_F(PageCommandsTest, EmptyClipboardIsRefused) {
  form().Command7.Click();
  ASSERT_EQ(fake_.dialogs->AskedSoFar().size(), 1u);
  EXPECT_EQ(LastAsked().prompt, u"现在剪贴板没有复制任何信息，请先复制信息，再生成二维码"_s);
  EXPECT_EQ(LastAsked().buttons, MsgBoxButtons::Ok);
  EXPECT_EQ(LastAsked().title, u""_s);
  // The refusal leaves the window as it was loaded: no text, no picture and the starting caption.
  EXPECT_EQ(form().Text3.Text(), u""_s);
  EXPECT_FALSE(form().Image1.Picture());
  EXPECT_EQ(form().Caption(), kStartCaption);
}

TEST_F(PageCommandsTest, ShortTextsAreShownWhole) {
  // The lengths sit on the limits: 100 is the last without a hint, 101 the first with one, and 610
  // the last that is shown without the paging question.
  const struct {
    int length;
    bool hint;
  } cases[] = {{100, false}, {101, true}, {610, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // A new platform and window for each length, so that the count of dialogs starts at zero and
    // no text is left from the case before.
    FakePlatform fake;
    Form41 form = QrWindowOn(fake.platform);
    fake.clipboard->SetText(Digits(c.length));
    form.Command7.Click();
    EXPECT_EQ(form.Text3.Text(), Digits(c.length));
    ASSERT_TRUE(form.Image1.Picture());
    EXPECT_EQ(testing::ReadQrBytes(*form.Image1.Picture()), Digits(c.length).toStdString());
    // Label1 gives way when the text is long enough for the hint and stays when it is not.
    EXPECT_EQ(form.Label1.Visible(), !c.hint);
    EXPECT_EQ(form.Text2.Text(), u""_s);
    if (c.hint) {
      ASSERT_EQ(fake.dialogs->AskedSoFar().size(), 1u);
      EXPECT_EQ(fake.dialogs->AskedSoFar()[0].prompt,
                u"【提示】文字比较多，建议把窗口最大化，以便生成的二维码能更好地被手机识别!\r\n"
                u"【注意】如果文字超过610字即使窗口最大化，手机也难以识别出二维码..."_s);
      EXPECT_EQ(fake.dialogs->AskedSoFar()[0].buttons, MsgBoxButtons::Ok);
    } else {
      EXPECT_TRUE(fake.dialogs->AskedSoFar().empty());
    }
    EXPECT_TRUE(form.Command7.Enabled());
    // allcopy is filled by paging, so a text shown whole leaves it empty.
    EXPECT_EQ(form.allcopy, u""_s);
  }
}

TEST_F(PageCommandsTest, NoToTheQuestionKeepsTheWholeText) {
  const QString text = Digits(611);
  fake_.clipboard->SetText(text);
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::No);
  form().Command7.Click();
  ASSERT_EQ(fake_.dialogs->AskedSoFar().size(), 1u);
  EXPECT_EQ(LastAsked().prompt, PagingQuestion(611));
  EXPECT_TRUE(LastAsked().prompt.contains(u"(共611字节)"_s));
  EXPECT_TRUE(LastAsked().prompt.contains(u"(大概可分为2页)"_s));
  EXPECT_EQ(LastAsked().buttons, MsgBoxButtons::YesNo);
  EXPECT_EQ(LastAsked().title, u"是否分页显示？"_s);
  EXPECT_EQ(form().Text3.Text(), text);
  EXPECT_FALSE(form().Label1.Visible());
  EXPECT_EQ(form().allcopy, u""_s);
  EXPECT_EQ(form().allpage, 0);
  EXPECT_EQ(form().nowpage, 0);
  EXPECT_EQ(form().Caption(), kStartCaption);
  // Nothing paged: nothing to copy either.
  EXPECT_EQ(PageEntries(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(PageCommandsTest, YesPagesAndStepsToBothEnds) {
  const QString text = Digits(1500);  // pages of 610, 610 and 280
  PageWithYes(text);
  // A separator stands before every page, the first included, so the text of page n follows the
  // n-th separator.
  EXPECT_EQ(form().allcopy,
            u"|||"_s + text.left(610) + u"|||"_s + text.mid(610, 610) + u"|||"_s + text.mid(1220));
  EXPECT_EQ(form().allpage, 3);
  EXPECT_EQ(form().nowpage, 1);
  EXPECT_EQ(form().Text3.Text(), text.left(610));
  EXPECT_EQ(ShownBytes(), text.left(610).toStdString());
  EXPECT_EQ(form().Caption(), u"剪贴板分页显示 第1页/共3"_s);
  EXPECT_EQ(form().Text2.Text(), u""_s);
  EXPECT_FALSE(form().Text2.Visible());
  EXPECT_FALSE(form().Command1.Visible());
  // While pages are shown, these commands are disabled along with a new paging. Previous is
  // disabled too, because page 1 has nothing before it.
  EXPECT_FALSE(form().Command2.Enabled());
  EXPECT_FALSE(form().Command5.Enabled());
  EXPECT_FALSE(form().Command7.Enabled());
  EXPECT_TRUE(form().Command8.Enabled());
  EXPECT_FALSE(form().Command9.Enabled());
  EXPECT_FALSE(form().Command8.Visible());  // the commands stay hidden
  EXPECT_EQ(PageEntries(), (std::vector<bool>{false, true, false, true}));
  ASSERT_EQ(fake_.dialogs->AskedSoFar().size(), 1u);

  // An end is noticed by the click that tries to pass it, not on arrival. Reaching page 3 leaves
  // next enabled; one more click stays on page 3, gives the message and disables next. Stepping
  // back enables it again, and page 1 works the same way for previous.
  const struct {
    bool next;
    int page;
    QString message;  // "" for a page change
    std::vector<bool> entries;
  } steps[] = {
      {true, 2, u""_s, {false, true, true, true}},
      {true, 3, u""_s, {false, true, true, true}},
      {true, 3, u"剪贴板分页显示 已到末页 第3页"_s, {false, false, true, true}},
      {false, 2, u""_s, {false, true, true, true}},
      {false, 1, u""_s, {false, true, true, true}},
      {false, 1, u"剪贴板分页显示 已到始页 第1页"_s, {false, true, false, true}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE((step.next ? "next to " : "previous to ") + std::to_string(step.page));
    // Taken before the click, so that the step is judged by the dialogs it adds and not by those
    // of earlier steps.
    const std::size_t asked = fake_.dialogs->AskedSoFar().size();
    (step.next ? form().Command8 : form().Command9).Click();
    EXPECT_EQ(form().nowpage, step.page);
    EXPECT_EQ(form().Text3.Text(), PageText(form().allcopy, step.page));
    // The picture is read as well as the text, which shows that the code was made anew for the
    // page and is not left from the previous one.
    EXPECT_EQ(ShownBytes(), PageText(form().allcopy, step.page).toStdString());
    EXPECT_EQ(form().Text2.Text(), u""_s);
    if (step.message.isEmpty()) {
      EXPECT_EQ(fake_.dialogs->AskedSoFar().size(), asked);
      EXPECT_EQ(form().Caption(),
                u"剪贴板分页显示 第"_s + QString::number(step.page) + u"页/共3"_s);
    } else {
      ASSERT_EQ(fake_.dialogs->AskedSoFar().size(), asked + 1);
      EXPECT_EQ(LastAsked().prompt, step.message);
      EXPECT_EQ(LastAsked().buttons, MsgBoxButtons::Ok);
    }
    EXPECT_EQ(PageEntries(), step.entries);
  }
}

TEST_F(PageCommandsTest, CopyBeforeAndAfterPaging) {
  // Freshly loaded, Text2 still holds the marker: it is copied as coordinates.
  form().Command3.Click();
  EXPECT_EQ(fake_.clipboard->GetText(), u"剪贴板→二维码"_s);
  EXPECT_EQ(LastAsked().prompt, u"已复制经纬度"_s);

  form().Text2.SetText(u"39.9042,116.4074"_s);
  form().Command3.Click();
  EXPECT_EQ(fake_.clipboard->GetText(), u"39.9042,116.4074"_s);
  EXPECT_EQ(LastAsked().prompt, u"已复制经纬度"_s);

  // Nothing paged yet: the user's clipboard stays as it was, and the copy
  // says there is nothing to copy rather than reporting a success.
  form().Text2.SetText(u""_s);
  fake_.clipboard->SetText(u"用户自己复制的文字"_s);
  EXPECT_EQ(PageEntries().back(), false);
  form().Command3.Click();
  EXPECT_EQ(fake_.clipboard->GetText(), u"用户自己复制的文字"_s);
  EXPECT_EQ(LastAsked().prompt, u"还没有分页显示，没有可复制的文本，剪贴板保持不变"_s);
  EXPECT_EQ(LastAsked().buttons, MsgBoxButtons::Ok);

  const QString text = Digits(700);
  PageWithYes(text);
  form().Command3.Click();
  EXPECT_EQ(fake_.clipboard->GetText(), u"|||"_s + text.left(610) + u"|||"_s + text.mid(610));
  EXPECT_EQ(LastAsked().prompt, u"已复制二维码文本(全部 分页符为 ||| )"_s);
  EXPECT_EQ(LastAsked().buttons, MsgBoxButtons::Ok);
}

// Beyond 100 pages of 610 nothing is dropped: the caption's count is the
// number of pages, and the copy holds the whole text.
TEST_F(PageCommandsTest, LongTextKeepsEveryCharacter) {
  // 70000 / 610 is about 114.8, which makes 114 full pages and a last one of 460 characters.
  const QString text = Digits(70000);
  PageWithYes(text);
  EXPECT_EQ(form().Caption(), u"剪贴板分页显示 第1页/共115"_s);
  EXPECT_EQ(PageCount(form().allcopy), 115);
  form().Command3.Click();
  // The digits contain no bar, so removing the separators gives back exactly the text that was
  // paged.
  EXPECT_EQ(fake_.clipboard->GetText().remove(u"|||"_s), text);
  // Set directly to save 113 clicks. One step on is page 115, which starts at character 114 * 610
  // = 69540.
  form().nowpage = 114;
  form().Command8.Click();
  EXPECT_EQ(form().Text3.Text(), text.mid(114 * 610));
}

// The focus goes to the next-page command only when it can take it.
TEST_F(PageCommandsTest, FocusMovesOnlyToAShownCommand) {
  // Command8 is still hidden in a shown window, so paging must leave the focus where it is.
  form().Show();
  PageWithYes(Digits(700));
  EXPECT_NE(form().Window()->focusWidget(), form().Command8.Widget());

  FakePlatform fake;
  Form41 shown = QrWindowOn(fake.platform);
  shown.Show();
  // The command is made visible by hand, which is the one difference from the first window; now
  // paging moves the focus to it.
  shown.Command8.SetVisible(true);
  fake.clipboard->SetText(Digits(700));
  fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  shown.Command7.Click();
  // focusWidget() tells which child of the window has been given the focus even if the window is
  // not the active one, so the check does not depend on the desktop.
  EXPECT_EQ(shown.Window()->focusWidget(), shown.Command8.Widget());
}

}  // namespace
}  // namespace kestrune
