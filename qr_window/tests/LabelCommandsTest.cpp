// SPDX-License-Identifier: GPL-3.0-or-later
// The label command with scripted answers and a recording printer: what is
// asked, what each refusal says, and the page handed to the printer.

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "ImageRead.h"
#include "QrWindowMenu.h"
#include "QrWindowOn.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Runs the label command, Command10, against scripted dialogs and a printer that records pages.
// The command asks whether to print, then for a cell, and builds a page from Image1's picture and
// the texts wz2, userid and username, shifted by x1 and y1. Only a completed print rewrites wz2
// and the caption, so the tests of refusals, failures and closed previews check that both are
// unchanged. Answers must be queued before the click, since the dialogs are asked during it.
const QString kStartCaption = u"工单号文字转二维码 -  码如果很大很复杂，请全屏再扫"_s;

class LabelCommandsTest : public ::testing::Test {
 protected:
  LabelCommandsTest() : form_(QrWindowOn(fake_.platform)) {
    // Writing Text3 generates the picture the label will carry. wz2 must not be empty either, or
    // the command stops before its first question.
    form_.Text3.SetText(u"https://example.org/p?x=1"_s);
    form_.wz2 = u"ABC"_s;
  }
  // Queues the answers in the order the command asks for them, the yes first and then the cell,
  // because Click() returns only when the command is over.
  void Print(const QString& position) {
    fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
    fake_.dialogs->AnswerInputBox(position);
    form_.Command10.Click();
  }
  const std::vector<FakeDialogs::Asked>& Asked() { return fake_.dialogs->AskedSoFar(); }
  // The one page of the last document printed.
  const LabelPage& LastPage() {
    // Needs at least one printed document, as back() on an empty list is undefined; callers check
    // that first. The page count is an EXPECT because a gtest ASSERT cannot be used in a function
    // that returns a value.
    const LabelDocument& document = fake_.printer->Printed().back();
    EXPECT_EQ(document.pages.size(), 1u);
    return document.pages.at(0);
  }

  // Must stay above form_: the window is built on this platform and has to be destroyed before it.
  FakePlatform fake_;
  Form41 form_;
};

TEST_F(LabelCommandsTest, NothingWithoutAFirstLine) {
  form_.wz2.clear();
  form_.Command10.Click();
  EXPECT_TRUE(Asked().empty());
  EXPECT_TRUE(fake_.printer->Printed().empty());
}

TEST_F(LabelCommandsTest, PrintsTheCodeAndLinesInTheChosenCell) {
  form_.username = u"张三"_s;
  Print(u"11"_s);
  ASSERT_EQ(Asked().size(), 2u);
  EXPECT_EQ(
      Asked()[0].prompt,
      u"您要在A4纸左上角打上奥维导航的坐标位置网页地址二维码吗？手机浏览器或微信扫描后在网页打开显示卫星地图及用户位置点.."_s);
  EXPECT_EQ(Asked()[0].buttons, MsgBoxButtons::YesNo);
  EXPECT_EQ(Asked()[0].title, u"是否打印二维码"_s);
  EXPECT_EQ(Asked()[1].kind, FakeDialogs::Kind::InputBox);
  EXPECT_EQ(
      Asked()[1].prompt,
      u"是否要设置打印位置，一张A4纸可以打印6行4列共24个二维码，默认为左上角开始第1行第1列 ..如果只输入1个数字，表示这行第1列"_s);
  EXPECT_EQ(Asked()[1].title, u"请输入两个数字表示打印的行和列"_s);
  EXPECT_EQ(Asked()[1].defaultText, u"11"_s);

  ASSERT_EQ(fake_.printer->Printed().size(), 1u);
  const LabelDocument& document = fake_.printer->Printed()[0];
  EXPECT_EQ(document.units, QSizeF(210, 297));
  EXPECT_EQ(document.frame, LabelFrame::Printable);
  EXPECT_EQ(document.fontFamily, u"宋体"_s);
  EXPECT_EQ(document.fontPoints, 10);
  const LabelPage& page = LastPage();
  ASSERT_EQ(page.codes.size(), 1u);
  // Cell 11 starts at 5, 8, and the default offsets of 0 and 5 move it to 5, 13. The code is 25
  // units square.
  EXPECT_EQ(page.codes[0].rect, QRectF(5, 13, 25, 25));
  const QImage& code = page.codes[0].modules;
  EXPECT_EQ(code.size(), QSize(form_.Image1.Picture()->width(), form_.Image1.Picture()->height()));
  // The image has one pixel per module, too fine for the reader, so it is enlarged four times.
  EXPECT_EQ(testing::ReadQrBytes(code.scaled(code.size() * 4)), "https://example.org/p?x=1");
  // userid is empty: its line is left out, the third stays at Y + 33.  The
  // lines keep 2 units clear of column 2's code at 48.
  ASSERT_EQ(page.lines.size(), 2u);
  EXPECT_EQ(page.lines[0].text, u"gabc"_s);
  // The lines start 25 units below the code's top and are 4 apart: 13 + 25 = 38, then 42 for the
  // omitted userid, then 46.
  EXPECT_EQ(page.lines[0].topLeft, QPointF(5, 38));
  EXPECT_EQ(page.lines[0].maxWidth, 41);
  EXPECT_EQ(page.lines[1].text, u"张三"_s);
  EXPECT_EQ(page.lines[1].topLeft, QPointF(5, 46));
  EXPECT_EQ(page.lines[1].maxWidth, 41);
  // Shown first in a preview over the window.
  ASSERT_EQ(fake_.printer->Requests().size(), 1u);
  EXPECT_TRUE(fake_.printer->Requests()[0].preview);
  EXPECT_EQ(fake_.printer->Requests()[0].owner, form_.Window());
  // The prepared line is written back. It now holds a g, so printing again would not add another.
  EXPECT_EQ(form_.wz2, u"gabc"_s);
  EXPECT_EQ(form_.Caption(), u"打印任务已提交到默认打印机！"_s);
}

TEST_F(LabelCommandsTest, OffsetsAndCells) {
  const struct {
    QString position, x1, y1;
    QPointF code;
    double lineWidth;
  } cases[] = {
      {u"6"_s, u"0"_s, u"5"_s, {5, 235}, 41}, {u"64"_s, u"0"_s, u"5"_s, {144, 235}, 46},
      {u"00"_s, u"0"_s, u"5"_s, {5, 13}, 41}, {u"64"_s, u"3"_s, u"-2"_s, {147, 228}, 46},
      {u"23"_s, u"x"_s, u""_s, {96, 46}, 46}, {u"12"_s, u"0"_s, u"5"_s, {48, 13}, 46},
  };
  // The expected place is the cell's origin plus the offsets: cell 64 is at 144, 230, so 3 and -2
  // give 147, 228. An offset that is no number counts as 0, which leaves cell 23 at 96, 46.
  for (const auto& c : cases) {
    form_.x1.SetText(c.x1);
    form_.y1.SetText(c.y1);
    form_.wz2 = u"Tag"_s;
    Print(c.position);
    ASSERT_FALSE(fake_.printer->Printed().empty());
    const LabelPage& page = LastPage();
    ASSERT_EQ(page.codes.size(), 1u);
    EXPECT_EQ(page.codes[0].rect.topLeft(), c.code) << c.position.toStdString();
    EXPECT_EQ(page.lines.at(0).text, u"tag"_s);
    // The text moves with the code, so offsets cannot pull the two apart.
    EXPECT_EQ(page.lines.at(0).topLeft, c.code + QPointF(0, 25));
    EXPECT_EQ(page.lines.at(0).maxWidth, c.lineWidth) << c.position.toStdString();
  }
}

// The answers and refusals of the position prompt are the label room's
// (LabelPositionPromptTest); here, that a refusal or an empty answer prints
// nothing and changes nothing.
TEST_F(LabelCommandsTest, RefusalsPrintNothing) {
  const struct {
    QString answer;
    QString message;  // "" for a silent stop
  } cases[] = {
      {u"65"_s, u"错误的列数，最高是4列，您输入了5，程序中止.."_s},
      {u""_s, u""_s},
  };
  for (const auto& c : cases) {
    const std::size_t before = Asked().size();
    Print(c.answer);
    ASSERT_EQ(Asked().size(), before + (c.message.isEmpty() ? 2 : 3)) << c.answer.toStdString();
    if (!c.message.isEmpty()) {
      EXPECT_EQ(Asked().back().prompt, c.message);
      EXPECT_EQ(Asked().back().buttons, MsgBoxButtons::Ok);
      EXPECT_EQ(Asked().back().title, u""_s);
    }
  }
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::No);
  form_.Command10.Click();
  EXPECT_EQ(Asked().back().title, u"是否打印二维码"_s);
  EXPECT_TRUE(fake_.printer->Printed().empty());
  EXPECT_EQ(form_.wz2, u"ABC"_s);
  EXPECT_EQ(form_.Caption(), kStartCaption);
  EXPECT_TRUE(fake_.dialogs->AllAnswered());
}

TEST_F(LabelCommandsTest, AFailedPrintSaysWhyAndChangesNothing) {
  fake_.printer->FailWith(u"没有设置默认打印机"_s);
  Print(u"11"_s);
  ASSERT_EQ(Asked().size(), 3u);
  // The printer's own reason is appended to a fixed opening, after both questions have been
  // answered.
  EXPECT_EQ(Asked()[2].prompt, u"二维码标签没有打印：没有设置默认打印机"_s);
  EXPECT_EQ(Asked()[2].buttons, MsgBoxButtons::Ok);
  EXPECT_EQ(Asked()[2].icon, MsgBoxIcon::Exclamation);
  EXPECT_EQ(form_.wz2, u"ABC"_s);
  EXPECT_EQ(form_.Caption(), kStartCaption);
  EXPECT_FALSE(form_.IsUnloaded());
}

// Without a default printer that is said first: neither the question, nor
// the cell, nor (from the menu) the three lines are asked for.
TEST_F(LabelCommandsTest, NoDefaultPrinterIsSaidBeforeAnyQuestion) {
  fake_.printer->NoDefaultPrinter(true);
  form_.Command10.Click();
  form_.Menu().PrintLabel();
  ASSERT_EQ(Asked().size(), 2u);
  for (const auto& asked : Asked()) {
    EXPECT_EQ(asked.kind, FakeDialogs::Kind::MsgBox);
    EXPECT_EQ(asked.prompt, u"二维码标签没有打印：没有设置默认打印机"_s);
    EXPECT_EQ(asked.icon, MsgBoxIcon::Exclamation);
  }
  EXPECT_TRUE(fake_.printer->Requests().empty());
  EXPECT_EQ(form_.wz2, u"ABC"_s);
  EXPECT_EQ(form_.Caption(), kStartCaption);
}

TEST_F(LabelCommandsTest, NoPictureStillPrintsTheLines) {
  // The picture is taken away after the text produced it; the page then has no code but keeps its
  // lines.
  form_.Image1.SetPicture(nullptr);
  Print(u"11"_s);
  ASSERT_EQ(fake_.printer->Printed().size(), 1u);
  EXPECT_TRUE(LastPage().codes.empty());
  EXPECT_EQ(LastPage().lines.at(0).text, u"gabc"_s);
}

TEST_F(LabelCommandsTest, AClosedPreviewChangesNothing) {
  fake_.printer->ClosePreviews(true);
  Print(u"11"_s);
  // Closing the preview is a choice, not a failure: the request reaches the printer, yet no third
  // dialog follows.
  EXPECT_EQ(Asked().size(), 2u);  // no message
  EXPECT_EQ(fake_.printer->Requests().size(), 1u);
  EXPECT_TRUE(fake_.printer->Printed().empty());
  EXPECT_EQ(form_.wz2, u"ABC"_s);
  EXPECT_EQ(form_.Caption(), kStartCaption);
}

// kestrune.conf's label settings: the offsets become x1 and y1 when the
// window loads, the frame and the preview go with every print.
TEST(LabelSettingsTest, ReadAtLoadAndAtEachPrint) {
  // Missing keys give offsets 0 and 5, the printable frame and a preview. The frame name is
  // matched without regard to case or outer blanks, and an unknown one such as "sheet" falls back
  // to Printable. Both "false" and "OFF" turn the preview off.
  const struct {
    QMap<QString, QString> values;
    QString x1, y1;
    LabelFrame frame;
    bool preview;
  } cases[] = {
      {{}, u"0"_s, u"5"_s, LabelFrame::Printable, true},
      {{{u"LabelOffsetX"_s, u"-3"_s}, {u"LabelOffsetY"_s, u"2"_s}, {u"LabelFrame"_s, u"paper"_s}},
       u"-3"_s,
       u"2"_s,
       LabelFrame::Paper,
       true},
      {{{u"LabelFrame"_s, u" Paper "_s}, {u"LabelPreview"_s, u"false"_s}},
       u"0"_s,
       u"5"_s,
       LabelFrame::Paper,
       false},
      {{{u"LabelFrame"_s, u"sheet"_s}, {u"LabelPreview"_s, u"OFF"_s}},
       u"0"_s,
       u"5"_s,
       LabelFrame::Printable,
       false},
      {{{u"LabelPreview"_s, u"yes"_s}}, u"0"_s, u"5"_s, LabelFrame::Printable, true},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    // Must come before the window is built, because x1 and y1 are filled from the settings at
    // load.
    fake.settings->values = c.values;
    Form41 form = QrWindowOn(fake.platform);
    EXPECT_EQ(form.x1.Text(), c.x1);
    EXPECT_EQ(form.y1.Text(), c.y1);
    form.Text3.SetText(u"1"_s);
    form.wz2 = u"g"_s;
    fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
    fake.dialogs->AnswerInputBox(u"11"_s);
    form.Command10.Click();
    ASSERT_EQ(fake.printer->Printed().size(), 1u);
    EXPECT_EQ(fake.printer->Printed()[0].frame, c.frame);
    EXPECT_EQ(fake.printer->Requests().at(0).preview, c.preview);
    // Cell 11 starts at 5, 8, so offsets of -3 and 2 put the code at 2, 10.
    EXPECT_EQ(fake.printer->Printed()[0].pages.at(0).codes.at(0).rect.topLeft(),
              QPointF(5 + c.x1.toInt(), 8 + c.y1.toInt()));
  }
}

}  // namespace
}  // namespace kestrune
