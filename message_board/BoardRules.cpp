// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardRules.h"

#include <QStringList>

#include "QtCompat.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// The format without its time-zone fields ("t"), quoted literals kept.
QString WithoutZone(const QString& format) {
  QString kept;
  bool quoted = false;
  for (const QChar c : format) {
    // A doubled quote flips the flag twice and so leaves it as it was.
    if (c == u'\'') quoted = !quoted;
    // Only a t outside quotes is a zone field. "HH:mm:ss t" loses it and keeps a trailing blank,
    // which the final trim removes, giving "HH:mm:ss".
    if (!quoted && c == u't') continue;
    kept += c;
  }
  return kept.trimmed();
}

QString OleDbValue(const QString& value) {
  // The empty test must come before front and back, which need at least one character. As
  // examples, a;b becomes "a;b" and a"b becomes "a""b".
  const bool plain = !value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'') &&
                     (value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace()));
  if (plain) return value;
  QString quoted = value;
  quoted.replace(u"\""_s, u"\"\""_s);
  return u"\""_s + quoted + u"\""_s;
}

}  // namespace

QString GeneralDateTime(const QDateTime& when, const QLocale& locale) {
  const QString date = locale.toString(when.date(), QLocale::ShortFormat);
  const QString time =
      locale.toString(when.time(), WithoutZone(qtcompat::TimeFormat(locale, QLocale::LongFormat)));
  return date + u" "_s + time;
}

QString BoardEntry(const QString& dateTime, const QString& message) {
  return u"■"_s + dateTime + u" -  - \r\n"_s + message;
}

bool MessageTooLong(const QString& message) {
  return message.size() > kMaxMessageLength;
}

QString CutBoard(const QString& board) {
  if (board.size() <= kMaxBoardLength) return board;
  qsizetype length = kMaxBoardLength;
  // The board is longer than the limit here, so index length is valid. A pair at 53999 and 54000
  // would be split, so the cut moves to 53999 units.
  if (board[length - 1].isHighSurrogate() && board[length].isLowSurrogate()) --length;
  return board.left(length);
}

QString WithoutLoneSurrogates(const QString& text) {
  QString valid = text;
  const qsizetype n = valid.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = valid[i];
    if (c.isHighSurrogate() && i + 1 < n && valid.at(i + 1).isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      valid[i] = QChar(QChar::ReplacementCharacter);
    }
  }
  return valid;
}

QString BoardAfterPost(const QString& entry, const QString& board) {
  // Cleaning is limited to the first 54001 units of the old board, since later ones cannot survive
  // the cut. A pair split at that edge does no harm: the entry and two CRLFs push it past the
  // limit.
  return CutBoard(entry + u"\r\n\r\n"_s + WithoutLoneSurrogates(board.left(kMaxBoardLength + 1)));
}

QStringList LostCharacters(const QString& sent, const QString& kept) {
  QStringList lost;
  const auto codePoint = [](const QString& text, qsizetype at) {
    const qsizetype units =
        text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return text.mid(at, units);
  };
  qsizetype j = 0;
  for (qsizetype i = 0; i < sent.size();) {
    const QString c = codePoint(sent, i);
    i += c.size();
    if (j < kept.size() && QStringView(kept).mid(j).startsWith(c)) {
      j += c.size();
      continue;
    }
    if (!lost.contains(c)) lost << c;
    if (j >= kept.size()) continue;
    // A "?" for each code unit the column could not hold; any other
    // stand-in (a nearest letter) is one character.
    if (kept[j] == u'?') {
      for (qsizetype unit = 0; unit < c.size() && j < kept.size() && kept[j] == u'?'; ++unit) ++j;
    } else {
      j += codePoint(kept, j).size();
    }
  }
  return lost;
}

QString BoardConnectionString(const QString& password, const QString& userId,
                              const QString& catalog, const QString& dataSource) {
  const QStringList pairs = {
      u"Provider=SQLOLEDB"_s,
      u"Password="_s + OleDbValue(password),
      u"Persist Security Info=False"_s,
      u"User ID="_s + OleDbValue(userId),
      u"Initial Catalog="_s + OleDbValue(catalog),
      u"Data Source="_s + OleDbValue(dataSource),
  };
  return pairs.join(u';');
}

}  // namespace kestrune
