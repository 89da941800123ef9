// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting a long clipboard text into pages, one QR code each, and the texts
// the paging shows.  QtCore only.  Lengths are UTF-16 code units.
//
// A paged text holds every page behind the separator "|||": split at it,
// element 0 is empty and element k is page k.

#include <QString>
#include <QStringList>
#include <optional>

namespace kestrune {

inline constexpr char16_t kPageSeparator[] = u"|||";
// Code units a page holds in chunk mode, and the least a line-mode page
// holds before a new one starts.
inline constexpr int kPageUnits = 610;
// Texts up to this length are shown whole without a word.
inline constexpr int kShortText = 100;
// The page counters are 16-bit: a paging of more pages is refused.
inline constexpr int kMaxPages = 32767;

enum class PageMode {
  Chunk,  // pieces of 610 code units, lines and words ignored
  Line,   // cut only at CR LF
};

// Line mode for a text holding 11 or more CR LF pairs or any "§"; chunk
// mode otherwise.
PageMode ChoosePageMode(const QString& text);

// "|||" followed by "|||" and a piece for each 610 code units of `text`
// (the last piece shorter), before the clean-up passes.  A cut that would
// split a surrogate pair is made one unit earlier, so no page holds half a
// character.  Nothing of the text is dropped.
QString CutIntoChunks(const QString& text);

// "|||" followed, for each page, by CR LF "|||" and the page's lines, each
// with a CR LF in front; a page is closed at the first line end at which it
// holds 610 or more units.  Empty lines are dropped; lines are never cut.
QString CutAtLines(const QString& text);

// The three clean-up passes, each left to right over non-overlapping
// occurrences: "||||||" -> "|||", "|||" CR LF "|||" -> "|||", three CR LF in
// a row -> two.
QString CleanUpSeparators(QString paged);

// The whole paging: mode, cut, clean-up.  What `allcopy` holds afterwards.
QString PagedText(const QString& text);

// Pages of a paged text: the highest element index of its split at "|||"
// (0 for a text without a separator).
int PageCount(const QString& paged);
// Element `page` of the split at "|||"; "" outside 0 .. PageCount.
QString PageText(const QString& paged, int page);

// Pages announced for a text of `length` units: length / 610 rounded up.
qsizetype AnnouncedPages(qsizetype length);
// The question's estimate: length / 610 rounded down, plus 1.
qsizetype EstimatedPages(qsizetype length);

// A paging ready to show: allcopy, allpage and the first page.  Nothing
// when the announced or the real number of pages exceeds kMaxPages.
struct Paging {
  QString allcopy;
  qint16 allpage;
  QString firstPage;  // what Text3 shows first
};
std::optional<Paging> PageClipboardText(const QString& text);

// The texts of the paging that are built from its numbers; the fixed ones
// are written where they are shown.
QString PagingQuestion(qsizetype length);
// "剪贴板分页显示 第<page>页/共<announced>"
QString PageCaption(int page, int announced);
QString LastPageMessage(int page);

}  // namespace kestrune
