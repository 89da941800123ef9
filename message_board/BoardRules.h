// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's own rules, apart from any window or database: the entry a
// post puts in front of the board, the two length limits, the connection
// string and the query.  Lengths are UTF-16 code units, as QString counts.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace kestrune {

// The one query for reading and posting, trailing blank included.
inline constexpr char16_t kBoardQuery[] = u"select gbook from [config] ";
inline constexpr char16_t kBoardTable[] = u"config";
inline constexpr char16_t kBoardColumn[] = u"gbook";

// The longest message accepted, and the longest board kept.
inline constexpr qsizetype kMaxMessageLength = 3000;
inline constexpr qsizetype kMaxBoardLength = 54000;

// `when` in the general date format of `locale`: its short date, a blank,
// and its time of day to the second, without a time zone.
QString GeneralDateTime(const QDateTime& when, const QLocale& locale = QLocale());

// "■" + dateTime + " -  - " + CRLF + message: the text a post puts in front.
QString BoardEntry(const QString& dateTime, const QString& message);

// True when `message` is longer than kMaxMessageLength code units.
bool MessageTooLong(const QString& message);

// The first kMaxBoardLength code units of `board`, one fewer when the cut
// would leave the first half of a surrogate pair at the end.
QString CutBoard(const QString& board);

// `text` with every unpaired surrogate replaced by U+FFFD, so that what is
// written back is valid UTF-16 whatever the driver read.
QString WithoutLoneSurrogates(const QString& text);

// The board after a post: entry, CRLF, CRLF, then the old board, cut; an
// unpaired surrogate of the old board becomes U+FFFD.
QString BoardAfterPost(const QString& entry, const QString& board);

// The characters of `sent` that `kept` does not hold, each once, in the
// order they first come; `kept` being what a column made of `sent` by
// putting something else (SQL Server: "?" for each UTF-16 code unit) in
// place of what it cannot hold.  What is missing at the end of `kept`
// counts as lost.  Empty when `kept` starts with `sent`.
QStringList LostCharacters(const QString& sent, const QString& kept);

// "Provider=SQLOLEDB;Password=…;Persist Security Info=False;User ID=…;
// Initial Catalog=…;Data Source=…".  A value holding ";", a quote or blanks
// at its ends is put in double quotes (inner ones doubled), as OLE DB reads it.
QString BoardConnectionString(const QString& password, const QString& userId,
                              const QString& catalog, const QString& dataSource);

}  // namespace kestrune
