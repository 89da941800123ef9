// SPDX-License-Identifier: GPL-3.0-or-later
// Paging a clipboard text: the mode, the pages each cut gives after the
// clean-up passes, the page counts and the texts shown, as one table; then
// the limits of the 16-bit page counters.

#include <gtest/gtest.h>

#include <limits>

#include "ClipboardPages.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

const QString kCrLf = u"\r\n"_s;

// `length` units, each of the first 20000 unlike any other, so that a page
// cut in the wrong place shows.
QString Digits(int length) {
  QString text;
  for (int i = 0; i < length; ++i) text += QChar(0x4E00 + i % 20000);
  return text;
}

QStringList Lines(int count, int length, QChar fill) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << QString(length - 1, fill) + QChar(u'A' + i % 26);
  return lines;
}

// A line-mode page: CR LF before every line, CR LF after all but the last page.
QString LinePage(const QStringList& lines, bool last) {
  return kCrLf + lines.join(kCrLf) + (last ? QString() : kCrLf);
}

QString Question(int length, int estimate) {
  return u"【字太多】剪贴板的文字已经超过了610的上限(共"_s + QString::number(length) +
         u"字节)，是否分页显示，每【六百字】一页(大概可分为"_s + QString::number(estimate) +
         u"页)?否则即使能生成二维码，也可能无法被手机识别\r\n\r\n"
         u"【提示】文字比较多，建议把窗口最大化，以便生成的二维码能更好地被手机识别!"_s;
}

struct PagingCase {
  const char* name;
  QString text;
  PageMode mode;
  QStringList pages;
  int announced;
  int estimate;
};

std::vector<PagingCase> Cases() {
  std::vector<PagingCase> cases;
  const QString d611 = Digits(611), d1220 = Digits(1220), d70000 = Digits(70000);
  cases.push_back(
      {"611 in one line", d611, PageMode::Chunk, {d611.left(610), d611.mid(610)}, 2, 2});
  cases.push_back(
      {"1220 in one line", d1220, PageMode::Chunk, {d1220.left(610), d1220.mid(610)}, 2, 3});

  // 700 units in 12 lines: 11 of 56 and one of 62.
  QStringList twelve = Lines(11, 56, u'x');
  twelve << QString(62, u'y');
  const QString text12 = twelve.join(kCrLf);
  cases.push_back({"12 lines",
                   text12,
                   PageMode::Line,
                   {LinePage(twelve.mid(0, 11), false), LinePage(twelve.mid(11), true)},
                   2,
                   2});
  // The same 700 units in 11 lines are cut into chunks.
  QStringList eleven = Lines(10, 56, u'x');
  eleven << QString(62 + 56 + 2, u'y');
  const QString text11 = eleven.join(kCrLf);
  cases.push_back({"11 lines", text11, PageMode::Chunk, {text11.left(610), text11.mid(610)}, 2, 2});

  const QString section = Digits(350) + u"§"_s + Digits(349);
  cases.push_back({"section sign", section, PageMode::Line, {kCrLf + section}, 2, 2});

  // A 2000-unit line stays whole on its page.
  QStringList withLong = Lines(5, 10, u'a');
  withLong << Digits(2000);
  withLong << Lines(6, 10, u'b');
  cases.push_back({"line of 2000",
                   withLong.join(kCrLf),
                   PageMode::Line,
                   {LinePage(withLong.mid(0, 6), false), LinePage(withLong.mid(6), true)},
                   4,
                   4});

  QStringList pieces;
  for (int start = 0; start < d70000.size(); start += 610) pieces << d70000.mid(start, 610);
  cases.push_back({"70000 in chunks", d70000, PageMode::Chunk, pieces, 115, 115});

  // "|||" in the text separates pages; "||||||" is shortened to one.
  const QString bars = Digits(100) + u"|||"_s + Digits(597);
  cases.push_back({"text holding |||",
                   bars,
                   PageMode::Chunk,
                   {bars.left(100), bars.mid(103, 507), bars.mid(610)},
                   2,
                   2});
  const QString doubleBars = Digits(200) + u"||||||"_s + Digits(494);
  cases.push_back({"text holding ||||||",
                   doubleBars,
                   PageMode::Chunk,
                   {doubleBars.left(200), doubleBars.mid(206, 404), doubleBars.mid(610)},
                   2,
                   2});

  // Runs of line ends: three become two, four become three.
  const QString runs =
      Digits(50) + u"\r\n\r\n\r\n"_s + Digits(250) + u"\r\n\r\n\r\n\r\n"_s + Digits(386);
  cases.push_back({"three and four CR LF",
                   runs,
                   PageMode::Chunk,
                   {Digits(50) + u"\r\n\r\n"_s + Digits(250) + u"\r\n\r\n\r\n"_s +
                        runs.mid(50 + 6 + 250 + 8, 610 - 314),
                    runs.mid(610)},
                   2,
                   2});

  // The cut falls between the halves of a pair: the pair goes whole to page 2.
  const QString pair = Digits(609) + u"😀"_s;
  cases.push_back(
      {"surrogate pair at the cut", pair, PageMode::Chunk, {pair.left(609), u"😀"_s}, 2, 2});
  return cases;
}

TEST(ClipboardPagesTest, PagesOfEachKindOfText) {
  for (const PagingCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChoosePageMode(c.text), c.mode);
    const QString paged = PagedText(c.text);
    EXPECT_TRUE(paged.startsWith(u"|||"_s));
    ASSERT_EQ(PageCount(paged), c.pages.size());
    for (int k = 1; k <= c.pages.size(); ++k) {
      EXPECT_EQ(PageText(paged, k), c.pages[k - 1]) << "page " << k;
    }
    EXPECT_EQ(PageText(paged, 0), u""_s);
    EXPECT_EQ(PageText(paged, c.pages.size() + 1), u""_s);
    EXPECT_EQ(AnnouncedPages(c.text.size()), c.announced);
    EXPECT_EQ(PagingQuestion(c.text.size()), Question(c.text.size(), c.estimate));

    const auto paging = PageClipboardText(c.text);
    ASSERT_TRUE(paging.has_value());
    EXPECT_EQ(paging->allcopy, paged);
    EXPECT_EQ(paging->allpage, c.announced);
    EXPECT_EQ(paging->firstPage, c.pages[0]);
  }
}

TEST(ClipboardPagesTest, TextsShownToTheUser) {
  EXPECT_EQ(PageCaption(1, 115), u"剪贴板分页显示 第1页/共115"_s);
  EXPECT_EQ(PageCaption(12, 2), u"剪贴板分页显示 第12页/共2"_s);
  EXPECT_EQ(LastPageMessage(3), u"剪贴板分页显示 已到末页 第3页"_s);
}

// The separators are counted as the split finds them, left to right.
TEST(ClipboardPagesTest, SeparatorsCountedWithoutOverlap) {
  EXPECT_EQ(PageCount(u"|||a||||b"_s), 2);
  EXPECT_EQ(PageText(u"|||a||||b"_s, 2), u"|b"_s);
  EXPECT_EQ(PageCount(u"no pages"_s), 0);
  EXPECT_EQ(CleanUpSeparators(u"|||||||||"_s), u"||||||"_s);
}

// More lines than a 16-bit counter holds page like any others; more pages
// than the 16-bit page numbers hold are refused, by length or by "|||".
TEST(ClipboardPagesTest, BeyondTheSixteenBitCounters) {
  QString manyLines = Lines(40000, 2, u'a').join(kCrLf);
  const QString paged = PagedText(manyLines);
  EXPECT_EQ(paged.count(kCrLf + u"a"_s), 40000);
  // A page closes after 153 lines of 4 units (612 units).
  EXPECT_EQ(PageCount(paged), (40000 + 152) / 153);

  // The most a signed 16-bit page number holds, not the code's own limit.
  constexpr int kMostPages = std::numeric_limits<qint16>::max();
  const QString most(kMostPages * kPageUnits, u'x');
  const auto fits = PageClipboardText(most);
  ASSERT_TRUE(fits.has_value());
  EXPECT_EQ(fits->allpage, kMostPages);
  EXPECT_EQ(PageCount(fits->allcopy), kMostPages);
  EXPECT_FALSE(PageClipboardText(most + u'x').has_value());

  QString separated;
  for (int i = 0; i <= kMostPages; ++i) separated += u"a|||"_s;
  EXPECT_FALSE(PageClipboardText(separated).has_value());
}

}  // namespace
}  // namespace kestrune
