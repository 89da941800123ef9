// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardPages.h"

#include <algorithm>
#include <limits>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

const QString kCrLf = u"\r\n"_s;

QString Separator() {
  return QString::fromUtf16(kPageSeparator);
}

}  // namespace

PageMode ChoosePageMode(const QString& text) {
  // One "§" decides at once, whatever the line count. Below, only full CR LF pairs count, not a
  // lone LF.
  if (text.contains(u'§')) return PageMode::Line;
  return text.count(kCrLf) >= 11 ? PageMode::Line : PageMode::Chunk;
}

QString CutIntoChunks(const QString& text) {
  const QString separator = Separator();
  QString paged = separator;
  // Room for the leading separator and one per piece: 1300 units give 1300 / 610 + 2 = 4, for
  // three pieces. Cuts moved by surrogate pairs can need more, and the string then grows by
  // itself.
  paged.reserve(text.size() + (text.size() / kPageUnits + 2) * separator.size());
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype length = std::min<qsizetype>(kPageUnits, text.size() - start);
    const qsizetype end = start + length;
    // Both halves of a pair stay on one page.
    if (end < text.size() && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate()) {
      // With a pair at units 609 and 610, this page takes 609 units and the next begins with the
      // whole pair. Only a full page gets here, so the loop still advances.
      --length;
    }
    paged += separator;
    paged += QStringView(text).mid(start, length);
    start += length;
  }
  return paged;
}

QString CutAtLines(const QString& text) {
  const QString separator = Separator();
  QString paged = separator;
  QString page;
  for (const QStringView line : QStringView(text).split(kCrLf)) {
    // The test comes before the line is added, so a page may run well past the limit. Lines of 300
    // units count 302 with their CR LF: the page holds 302, 604, then 906, and closes at three
    // lines.
    if (page.size() >= kPageUnits) {
      paged += kCrLf + separator + page;
      page.clear();
    }
    if (!line.isEmpty()) {
      page += kCrLf;
      page += line;
    }
  }
  if (!page.isEmpty()) paged += kCrLf + separator + page;
  return paged;
}

QString CleanUpSeparators(QString paged) {
  const QString separator = Separator();
  // The first pass joins the doubled separator that chunk mode starts with, the second the one
  // line mode starts with. Without them page 1 would be empty and the rest shifted by one.
  paged.replace(separator + separator, separator);
  paged.replace(separator + kCrLf + separator, separator);
  paged.replace(kCrLf + kCrLf + kCrLf, kCrLf + kCrLf);
  return paged;
}

QString PagedText(const QString& text) {
  const QString cut =
      ChoosePageMode(text) == PageMode::Line ? CutAtLines(text) : CutIntoChunks(text);
  return CleanUpSeparators(cut);
}

int PageCount(const QString& paged) {
  // Non-overlapping, as the split finds them ("||||" is one separator).
  const QString separator = Separator();
  qsizetype count = 0;
  for (qsizetype at = paged.indexOf(separator); at >= 0;
       at = paged.indexOf(separator, at + separator.size())) {
    ++count;
  }
  return static_cast<int>(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
}

// Skips `page` separators, then takes what lies before the next one. In "|||ab|||cd" page 1 spans
// units 3 to 5, "ab"; page 2 starts at 8 with no separator after it, and the length -1 takes the
// rest.
QString PageText(const QString& paged, int page) {
  if (page < 0) return QString();
  const QString separator = Separator();
  qsizetype start = 0;
  for (int k = 0; k < page; ++k) {
    const qsizetype at = paged.indexOf(separator, start);
    if (at < 0) return QString();
    start = at + separator.size();
  }
  const qsizetype end = paged.indexOf(separator, start);
  return paged.mid(start, end < 0 ? -1 : end - start);
}

qsizetype AnnouncedPages(qsizetype length) {
  return (length + kPageUnits - 1) / kPageUnits;
}

qsizetype EstimatedPages(qsizetype length) {
  // This differs from AnnouncedPages at exact multiples: 610 units give 2 here but 1 there, while
  // 611 give 2 in both.
  return length / kPageUnits + 1;
}

std::optional<Paging> PageClipboardText(const QString& text) {
  const qsizetype announced = AnnouncedPages(text.size());
  // Checked before any cutting, and it keeps the cast to qint16 below in range. The real count
  // needs its own check, since "|||" inside the text also splits pages.
  if (announced > kMaxPages) return std::nullopt;
  QString paged = PagedText(text);
  if (PageCount(paged) > kMaxPages) return std::nullopt;
  // The first page has to be read before `paged` is moved into the result.
  QString first = paged.contains(Separator()) ? PageText(paged, 1) : paged;
  return Paging{std::move(paged), static_cast<qint16>(announced), std::move(first)};
}

QString PagingQuestion(qsizetype length) {
  // The 610 in this wording is plain text and does not follow kPageUnits.
  return u"【字太多】剪贴板的文字已经超过了610的上限(共"_s + QString::number(length) +
         u"字节)，是否分页显示，每【六百字】一页(大概可分为"_s +
         QString::number(EstimatedPages(length)) +
         u"页)?否则即使能生成二维码，也可能无法被手机识别"_s + kCrLf + kCrLf +
         u"【提示】文字比较多，建议把窗口最大化，以便生成的二维码能更好地被手机识别!"_s;
}

QString PageCaption(int page, int announced) {
  return u"剪贴板分页显示 第"_s + QString::number(page) + u"页/共"_s + QString::number(announced);
}

QString LastPageMessage(int page) {
  return u"剪贴板分页显示 已到末页 第"_s + QString::number(page) + u"页"_s;
}

}  // namespace kestrune
