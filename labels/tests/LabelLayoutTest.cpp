// SPDX-License-Identifier: GPL-3.0-or-later
// The label's cell from the typed position, the refusals with their
// messages, the first line as printed, and the print offsets.

#include <gtest/gtest.h>

#include "LabelLayout.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

TEST(LabelLayoutTest, PositionsBecomeCellOrigins) {
  const struct {
    QString answer;
    int x, y;
  } cases[] = {
      {u"11"_s, 5, 8},   {u"6"_s, 5, 230},  {u"64"_s, 144, 230}, {u"00"_s, 5, 8},
      {u"23"_s, 96, 46}, {u"32"_s, 48, 92}, {u"44"_s, 144, 138}, {u"51"_s, 5, 184},
      {u"10"_s, 5, 8},   {u"1"_s, 5, 8},
  };
  for (const auto& c : cases) {
    const LabelPosition position = CheckLabelPosition(c.answer);
    ASSERT_TRUE(position.origin.has_value()) << c.answer.toStdString();
    EXPECT_EQ(position.origin->x, c.x) << c.answer.toStdString();
    EXPECT_EQ(position.origin->y, c.y) << c.answer.toStdString();
    EXPECT_EQ(position.message, u""_s);
  }
}

TEST(LabelLayoutTest, RefusalsSayWhy) {
  const QString twoDigits = u"请输入两个半角数字，第一个表示行，第二个表示列，程序中止.."_s;
  const QString halfWidth = u"错误的行数列数，请输入半角的两个数字，表示行和列，程序中止.."_s;
  const struct {
    QString answer;
    QString message;
  } cases[] = {
      {u"65"_s, u"错误的列数，最高是4列，您输入了5，程序中止.."_s},
      {u"71"_s, u"错误的行数，最高是6行，您输入了7，程序中止.."_s},
      {u"99"_s, u"错误的行数，最高是6行，您输入了9，程序中止.."_s},
      {u"a1"_s, halfWidth},
      {u"1a"_s, halfWidth},
      {u"１２"_s, halfWidth},  // full-width digits
      {u"a"_s, halfWidth},     // one character: "a1"
      {u"123"_s, twoDigits},
      {u"1 2"_s, twoDigits},
  };
  for (const auto& c : cases) {
    const LabelPosition position = CheckLabelPosition(c.answer);
    EXPECT_FALSE(position.origin.has_value()) << c.answer.toStdString();
    EXPECT_EQ(position.message, c.message) << c.answer.toStdString();
  }
  const LabelPosition empty = CheckLabelPosition(u""_s);
  EXPECT_FALSE(empty.origin.has_value());
  EXPECT_EQ(empty.message, u""_s);
}

TEST(LabelLayoutTest, CellOfTheAnswer) {
  const struct {
    QString answer;
    int row, column, index;
  } cases[] = {{u"11"_s, 1, 1, 0}, {u"00"_s, 1, 1, 0}, {u"14"_s, 1, 4, 3},
               {u"21"_s, 2, 1, 4}, {u"3"_s, 3, 1, 8},  {u"64"_s, 6, 4, 23}};
  for (const auto& c : cases) {
    const LabelPosition position = CheckLabelPosition(c.answer);
    EXPECT_EQ(position.cell.row, c.row) << c.answer.toStdString();
    EXPECT_EQ(position.cell.column, c.column) << c.answer.toStdString();
    EXPECT_EQ(CellIndex(position.cell), c.index) << c.answer.toStdString();
    EXPECT_EQ(CellNumber(CellAt(c.index)), QString::number(c.row * 10 + c.column));
  }
}

// A run fills the sheet row by row from its cell and goes on from cell 11
// of the next sheet.
TEST(LabelLayoutTest, RunsGoOnToFurtherSheets) {
  const struct {
    int start, n, page;
    QString cell;
  } cases[] = {{23, 0, 0, u"64"_s},  {23, 1, 1, u"11"_s},  {23, 24, 1, u"64"_s},
               {23, 25, 2, u"11"_s}, {23, 29, 2, u"21"_s}, {0, 23, 0, u"64"_s},
               {5, 0, 0, u"22"_s},   {5, 19, 1, u"11"_s},  {0, 48, 2, u"11"_s}};
  for (const auto& c : cases) {
    const SheetPlace place = SheetPlaceOf(c.start, c.n);
    EXPECT_EQ(place.page, c.page) << c.start << " " << c.n;
    EXPECT_EQ(CellNumber(place.cell), c.cell) << c.start << " " << c.n;
  }
}

// Up to the next column's code, 2 units short of it.
TEST(LabelLayoutTest, LineWidthOfEachColumn) {
  EXPECT_EQ(LabelLineWidth(0), 41);
  EXPECT_EQ(LabelLineWidth(1), 41);
  EXPECT_EQ(LabelLineWidth(2), 46);
  EXPECT_EQ(LabelLineWidth(3), 46);
  EXPECT_EQ(LabelLineWidth(4), 46);
  for (int column = 1; column < 4; ++column) {
    EXPECT_LE(CellX(column) + LabelLineWidth(column), CellX(column + 1) - 2);
  }
}

TEST(LabelLayoutTest, EntriesOfTheList) {
  const struct {
    QString list;
    QStringList entries;
    std::vector<int> lines;
  } cases[] = {
      {u""_s, {}, {}},
      {u"\r\n\r\n"_s, {}, {}},
      {u"  \r\n\t"_s, {}, {}},
      {u"0308001000032"_s, {u"0308001000032"_s}, {1}},
      {u"[后坛]03080010000320000001\r\n03080010000320000002\r\n"_s,
       {u"[后坛]03080010000320000001"_s, u"03080010000320000002"_s},
       {1, 2}},
      // Empty lines between entries are no labels; blanks inside are kept.
      {u"a\r\n\r\n b \nc\rd"_s, {u"a"_s, u" b "_s, u"c"_s, u"d"_s}, {1, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LabelEntries(c.list), c.entries) << c.list.toStdString();
    EXPECT_EQ(LabelEntryLines(c.list), c.lines) << c.list.toStdString();
  }
}

// The 25-unit square keeps modules of a quarter unit up to version 18.
TEST(LabelLayoutTest, DenseCodesAreNotReadableOnALabel) {
  const struct {
    int version;
    bool readable;
  } cases[] = {{1, true}, {10, true}, {18, true}, {19, false}, {31, false}, {40, false}};
  for (const auto& c : cases) {
    // The side with its quiet zone of 4 modules each side (ISO/IEC 18004, 5.3.8).
    EXPECT_EQ(ReadableOnLabel(17 + 4 * c.version + 8), c.readable) << "version " << c.version;
  }
  EXPECT_FALSE(ReadableOnLabel(0));
}

// The message after a sheet: up to ten entries by line, then the count.
TEST(LabelLayoutTest, EntriesWithoutACodeAreListed) {
  const QString head = u"下列工单号太长，生成不了二维码，标签上只打印了文字："_s;
  EXPECT_EQ(UncodedEntriesMessage({7}, {QString(20, u'1')}),
            head + u"\r\n第7行："_s + QString(20, u'1'));
  EXPECT_EQ(UncodedEntriesMessage({7}, {QString(21, u'1')}),
            head + u"\r\n第7行："_s + QString(20, u'1') + u"…"_s);
  std::vector<int> lines;
  QStringList texts;
  for (int i = 1; i <= 12; ++i) {
    lines.push_back(i * 2);
    texts.push_back(QString::number(i));
  }
  const QString message = UncodedEntriesMessage(lines, texts);
  EXPECT_TRUE(message.endsWith(u"\r\n第20行：10\r\n……共12条"_s)) << message.toStdString();
  EXPECT_FALSE(message.contains(u"第22行"_s));
}

TEST(LabelLayoutTest, FirstLineLowerCasedWithAG) {
  EXPECT_EQ(LabelFirstLine(u"ABC"_s), u"gabc"_s);
  EXPECT_EQ(LabelFirstLine(u"Tag"_s), u"tag"_s);
  EXPECT_EQ(LabelFirstLine(u"GPS 点"_s), u"gps 点"_s);
  EXPECT_EQ(LabelFirstLine(u"坐标"_s), u"g坐标"_s);
}

TEST(LabelLayoutTest, OffsetsAreWholeSixteenBitNumbers) {
  EXPECT_EQ(PrintOffset(u"5"_s), 5);
  EXPECT_EQ(PrintOffset(u" -3 "_s), -3);
  EXPECT_EQ(PrintOffset(u"32767"_s), 32767);
  for (const QString& bad : {u""_s, u"2.5"_s, u"x"_s, u"32768"_s}) {
    EXPECT_EQ(PrintOffset(bad), 0) << bad.toStdString();
  }
}

}  // namespace
}  // namespace kestrune
