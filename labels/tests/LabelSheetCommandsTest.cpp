// SPDX-License-Identifier: GPL-3.0-or-later
// The list's label sheet and the calibration page with scripted answers and
// a recording printer: what is asked, where each label goes, what its code
// holds (read back by zxing-cpp), and what a refusal or failure says.

#include <gtest/gtest.h>

#include <QWidget>

#include "FakePlatform.h"
#include "ImageRead.h"
#include "LabelSheetCommands.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// "[后坛]" in code page 936.
const std::string kDistrict936 = "[\xBA\xF3\xCC\xB3]";

// Thirty entries as the add button makes them: a district tag on every
// third, the rest bare numbers.
QStringList ThirtyEntries() {
  QStringList entries;
  for (int i = 1; i <= 30; ++i) {
    const QString number = u"0308001000032%1"_s.arg(i, 7, 10, QLatin1Char('0'));
    entries << (i % 3 == 0 ? u"[后坛]"_s + number : number);
  }
  return entries;
}

std::string Bytes936(const QString& entry) {
  std::string bytes = entry.toStdString();
  const std::string tag = u"[后坛]"_s.toStdString();
  if (bytes.starts_with(tag)) bytes = kDistrict936 + bytes.substr(tag.size());
  return bytes;
}

class LabelSheetCommandsTest : public ::testing::Test {
 protected:
  LabelSheetCommandsTest() : commands_(*fake_.dialogs, *fake_.settings, *fake_.printer) {}
  const std::vector<FakeDialogs::Asked>& Asked() { return fake_.dialogs->AskedSoFar(); }
  void PrintList(const QString& list, const QString& answer) {
    fake_.dialogs->AnswerInputBox(answer);
    commands_.PrintList(list, &owner_);
  }

  FakePlatform fake_;
  QWidget owner_;
  LabelSheetCommands commands_;
};

TEST_F(LabelSheetCommandsTest, AnEmptyListAsksNothing) {
  for (const QString& list : {u""_s, u"\r\n\r\n"_s, u"  "_s}) commands_.PrintList(list, &owner_);
  EXPECT_TRUE(Asked().empty());
  EXPECT_TRUE(fake_.printer->Requests().empty());
}

// 30 entries from cell 64: 64 alone, then all 24 cells, then 11 to 14 and
// 21, every code at its cell holding its entry, the entry under it.
TEST_F(LabelSheetCommandsTest, ThirtyEntriesFromCell64) {
  const QStringList entries = ThirtyEntries();
  PrintList(entries.join(u"\r\n"_s), u"64"_s);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0].kind, FakeDialogs::Kind::InputBox);
  EXPECT_EQ(
      Asked()[0].prompt,
      u"是否要设置打印位置，一张A4纸可以打印6行4列共24个二维码，默认为左上角开始第1行第1列 ..如果只输入1个数字，表示这行第1列"_s);
  EXPECT_EQ(Asked()[0].title, u"请输入两个数字表示打印的行和列"_s);
  EXPECT_EQ(Asked()[0].defaultText, u"11"_s);
  ASSERT_EQ(fake_.printer->Requests().size(), 1u);
  EXPECT_TRUE(fake_.printer->Requests()[0].preview);
  EXPECT_EQ(fake_.printer->Requests()[0].owner, &owner_);

  ASSERT_EQ(fake_.printer->Printed().size(), 1u);
  const LabelDocument& document = fake_.printer->Printed()[0];
  EXPECT_EQ(document.frame, LabelFrame::Printable);
  EXPECT_EQ(document.fontFamily, u"宋体"_s);
  EXPECT_EQ(document.fontPoints, 10);
  ASSERT_EQ(document.pages.size(), 3u);
  const int xs[] = {5, 48, 96, 144};
  const int ys[] = {8, 46, 92, 138, 184, 230};
  std::vector<std::pair<int, QPointF>> expected = {{0, QPointF(144, 235)}};
  for (int i = 0; i < 24; ++i) expected.push_back({1, QPointF(xs[i % 4], ys[i / 4] + 5)});
  for (int i = 0; i < 5; ++i) expected.push_back({2, QPointF(xs[i % 4], ys[i / 4] + 5)});
  std::size_t onPage[3] = {};
  for (int n = 0; n < 30; ++n) {
    SCOPED_TRACE(n);
    const auto& [pageIndex, at] = expected[n];
    const LabelPage& page = document.pages[pageIndex];
    const std::size_t k = onPage[pageIndex]++;
    ASSERT_LT(k, page.codes.size());
    EXPECT_EQ(page.codes[k].rect, QRectF(at, QSizeF(25, 25)));
    const QImage& code = page.codes[k].modules;
    EXPECT_EQ(testing::ReadQrBytes(code.scaled(code.size() * 4)), Bytes936(entries[n]));
    ASSERT_LT(k, page.lines.size());
    EXPECT_EQ(page.lines[k].text, entries[n]);
    EXPECT_EQ(page.lines[k].topLeft, at + QPointF(0, 25));
    EXPECT_EQ(page.lines[k].maxWidth, at.x() == 5 ? 41 : 46);
  }
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(document.pages[p].codes.size(), onPage[p]);
    EXPECT_EQ(document.pages[p].lines.size(), onPage[p]);  // one line each, nothing more
    EXPECT_TRUE(document.pages[p].outlines.empty());
  }
}

// The prompt's own answers are LabelPositionPromptTest's; here, that a
// refused cell or an empty answer sends nothing to the printer.
TEST_F(LabelSheetCommandsTest, RefusedCellsPrintNothing) {
  const struct {
    QString answer;
    QString message;  // "" for a silent stop
  } cases[] = {
      {u"65"_s, u"错误的列数，最高是4列，您输入了5，程序中止.."_s},
      {u""_s, u""_s},
  };
  for (const auto& c : cases) {
    const std::size_t before = Asked().size();
    PrintList(u"1\r\n2"_s, c.answer);
    ASSERT_EQ(Asked().size(), before + (c.message.isEmpty() ? 1 : 2)) << c.answer.toStdString();
    if (!c.message.isEmpty()) {
      EXPECT_EQ(Asked().back().prompt, c.message);
    }
  }
  EXPECT_TRUE(fake_.printer->Requests().empty());
}

TEST_F(LabelSheetCommandsTest, AFailureIsOneMessageAClosedPreviewNone) {
  fake_.printer->FailWith(u"没有设置默认打印机"_s);
  PrintList(u"1"_s, u"11"_s);
  ASSERT_EQ(Asked().size(), 2u);
  EXPECT_EQ(Asked()[1].prompt, u"工单号标签没有打印：没有设置默认打印机"_s);
  EXPECT_EQ(Asked()[1].icon, MsgBoxIcon::Exclamation);
  commands_.PrintCalibration(&owner_);
  ASSERT_EQ(Asked().size(), 3u);
  EXPECT_EQ(Asked()[2].prompt, u"校准页没有打印：没有设置默认打印机"_s);

  fake_.printer->FailWith(QString());
  fake_.printer->ClosePreviews(true);
  PrintList(u"1"_s, u"11"_s);
  commands_.PrintCalibration(&owner_);
  EXPECT_EQ(Asked().size(), 4u);  // the cell's question alone
  EXPECT_TRUE(fake_.printer->Printed().empty());
}

TEST_F(LabelSheetCommandsTest, NoDefaultPrinterIsSaidBeforeTheCell) {
  fake_.printer->NoDefaultPrinter(true);
  commands_.PrintList(u"0308001000032"_s, &owner_);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0].kind, FakeDialogs::Kind::MsgBox);
  EXPECT_EQ(Asked()[0].prompt, u"工单号标签没有打印：没有设置默认打印机"_s);
  EXPECT_EQ(Asked()[0].icon, MsgBoxIcon::Exclamation);
  EXPECT_TRUE(fake_.printer->Requests().empty());
}

// An entry too long for any code, or for one a phone reads on the label (3,000
// capital letters: version 38, 0.14-unit modules; 800 make version 18, 0.26),
// prints its text alone;
// after the job one message names every such entry by its line in the list.
TEST_F(LabelSheetCommandsTest, EntriesWithoutACodeAreNamedAfterTheJob) {
  const QString tooLong = QString(7100, u'9');
  const QString list = u"0308001000032\r\n\r\n"_s + tooLong + u"\r\n03080010000320000002\r\n"_s +
                       u"工"_s.repeated(3000) + u"\r\n"_s + QString(3000, u'A') + u"\r\n"_s +
                       QString(800, u'B');
  PrintList(list, u"11"_s);
  ASSERT_EQ(fake_.printer->Printed().size(), 1u);
  const LabelPage& page = fake_.printer->Printed()[0].pages.at(0);
  EXPECT_EQ(page.codes.size(), 3u);
  EXPECT_EQ(page.lines.size(), 6u);
  ASSERT_EQ(Asked().size(), 2u);
  EXPECT_EQ(Asked()[1].prompt,
            u"下列工单号太长，生成不了二维码，标签上只打印了文字：\r\n"_s
            u"第3行：99999999999999999999…\r\n"_s
            u"第5行：工工工工工工工工工工工工工工工工工工工工…\r\n"_s
            u"第6行：AAAAAAAAAAAAAAAAAAAA…"_s);
  EXPECT_EQ(Asked()[1].icon, MsgBoxIcon::Exclamation);

  // Nothing said when every entry has its code, or when nothing printed.
  PrintList(u"1\r\n2"_s, u"11"_s);
  EXPECT_EQ(Asked().size(), 3u);
  fake_.printer->FailWith(u"打印任务没有送到打印机“labels”"_s);
  PrintList(tooLong, u"11"_s);
  ASSERT_EQ(Asked().size(), 5u);
  EXPECT_EQ(Asked()[4].prompt, u"工单号标签没有打印：打印任务没有送到打印机“labels”"_s);
}

TEST_F(LabelSheetCommandsTest, SettingsMoveTheSheetAndSkipThePreview) {
  fake_.settings->values = {{u"LabelOffsetX"_s, u"3"_s},
                            {u"LabelOffsetY"_s, u"-2"_s},
                            {u"LabelFrame"_s, u"paper"_s},
                            {u"LabelPreview"_s, u"false"_s}};
  PrintList(u"1\r\n2"_s, u"2"_s);
  ASSERT_EQ(fake_.printer->Printed().size(), 1u);
  const LabelDocument& document = fake_.printer->Printed()[0];
  EXPECT_EQ(document.frame, LabelFrame::Paper);
  EXPECT_FALSE(fake_.printer->Requests()[0].preview);
  ASSERT_EQ(document.pages.size(), 1u);
  ASSERT_EQ(document.pages[0].codes.size(), 2u);
  EXPECT_EQ(document.pages[0].codes[0].rect.topLeft(), QPointF(8, 44));   // cell 21
  EXPECT_EQ(document.pages[0].codes[1].rect.topLeft(), QPointF(51, 44));  // cell 22
}

TEST_F(LabelSheetCommandsTest, CalibrationPageOutlinesEveryCell) {
  for (const bool paper : {false, true}) {
    fake_.settings->values = {{u"LabelOffsetY"_s, u"7"_s}};
    if (paper) fake_.settings->values.insert(u"LabelFrame"_s, u"paper"_s);
    commands_.PrintCalibration(&owner_);
    EXPECT_TRUE(Asked().empty());
    const LabelDocument& document = fake_.printer->Printed().back();
    EXPECT_TRUE(fake_.printer->Requests().back().preview);
    ASSERT_EQ(document.pages.size(), 1u);
    const LabelPage& page = document.pages[0];
    EXPECT_TRUE(page.codes.empty());
    ASSERT_EQ(page.outlines.size(), 24u);
    const int xs[] = {5, 48, 96, 144};
    const int ys[] = {8, 46, 92, 138, 184, 230};
    for (int i = 0; i < 24; ++i) {
      EXPECT_EQ(page.outlines[i].rect, QRectF(xs[i % 4], ys[i / 4] + 7, 25, 25));
      EXPECT_EQ(page.outlines[i].caption, QString::number((i / 4 + 1) * 10 + i % 4 + 1));
    }
    ASSERT_EQ(page.lines.size(), 1u);
    EXPECT_EQ(document.frame, paper ? LabelFrame::Paper : LabelFrame::Printable);
    EXPECT_TRUE(
        page.lines[0].text.contains(paper ? u"LabelFrame=paper"_s : u"LabelFrame=printable"_s));
    EXPECT_TRUE(page.lines[0].text.contains(u"LabelOffsetX=0，LabelOffsetY=7"_s));
  }
}

}  // namespace
}  // namespace kestrune
