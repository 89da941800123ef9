// SPDX-License-Identifier: GPL-3.0-or-later
// The one position prompt of both label commands, with scripted answers:
// what it asks, the cell of each answer, and the refusals it shows.

#include <gtest/gtest.h>

#include "FakeDialogs.h"
#include "LabelPositionPrompt.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

TEST(LabelPositionPromptTest, AsksOnceAndGivesTheCellOrSaysWhyNot) {
  const struct {
    QString answer;
    std::optional<LabelCell> cell;
    QString message;  // "" for none
  } cases[] = {
      {u"11"_s, LabelCell{1, 1}, u""_s},
      {u"64"_s, LabelCell{6, 4}, u""_s},
      {u"6"_s, LabelCell{6, 1}, u""_s},  // one digit: column 1 of that row
      {u"00"_s, LabelCell{1, 1}, u""_s},
      {u"03"_s, LabelCell{1, 3}, u""_s},
      {u""_s, std::nullopt, u""_s},  // also Cancel: a silent stop
      {u"65"_s, std::nullopt, u"错误的列数，最高是4列，您输入了5，程序中止.."_s},
      {u"71"_s, std::nullopt, u"错误的行数，最高是6行，您输入了7，程序中止.."_s},
      {u"a1"_s, std::nullopt, u"错误的行数列数，请输入半角的两个数字，表示行和列，程序中止.."_s},
      {u"１１"_s, std::nullopt, u"错误的行数列数，请输入半角的两个数字，表示行和列，程序中止.."_s},
      {u"123"_s, std::nullopt, u"请输入两个半角数字，第一个表示行，第二个表示列，程序中止.."_s},
      {u"1 2"_s, std::nullopt, u"请输入两个半角数字，第一个表示行，第二个表示列，程序中止.."_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    FakeDialogs dialogs;
    dialogs.AnswerInputBox(c.answer);
    const std::optional<LabelCell> cell = AskLabelPosition(dialogs);
    ASSERT_EQ(cell.has_value(), c.cell.has_value());
    if (cell) {
      EXPECT_EQ(cell->row, c.cell->row);
      EXPECT_EQ(cell->column, c.cell->column);
    }
    const auto& asked = dialogs.AskedSoFar();
    ASSERT_EQ(asked.size(), c.message.isEmpty() ? 1u : 2u);
    EXPECT_EQ(asked[0].kind, FakeDialogs::Kind::InputBox);
    EXPECT_EQ(asked[0].prompt,
              u"是否要设置打印位置，一张A4纸可以打印6行4列共24个二维码，默认为左上角开始第1行第1列 "
              u"..如果只输入1个数字，表示这行第1列"_s);
    EXPECT_EQ(asked[0].title, u"请输入两个数字表示打印的行和列"_s);
    EXPECT_EQ(asked[0].defaultText, u"11"_s);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(asked[1].kind, FakeDialogs::Kind::MsgBox);
      EXPECT_EQ(asked[1].prompt, c.message);
      EXPECT_EQ(asked[1].buttons, MsgBoxButtons::Ok);
      EXPECT_EQ(asked[1].title, u""_s);
    }
  }
}

// The window that asked went away under the prompt: nothing more is shown,
// not even a refusal, and no cell is given.
TEST(LabelPositionPromptTest, NothingMoreForAWindowGoneUnderThePrompt) {
  for (const QString& answer : {u"11"_s, u"65"_s}) {
    FakeDialogs dialogs;
    dialogs.AnswerInputBox(answer);
    EXPECT_FALSE(AskLabelPosition(dialogs, [] { return true; }).has_value());
    EXPECT_EQ(dialogs.AskedSoFar().size(), 1u);
  }
}

}  // namespace
}  // namespace kestrune
