// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelLayout.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace kestrune {

using namespace Qt::StringLiterals;

int CellX(int column) {
  return column <= 1 ? 5 : 48 * (column - 1);
}

int CellY(int row) {
  return row <= 1 ? 8 : 46 * (row - 1);
}

double LabelLineWidth(int column) {
  const int c = column < 1 ? 1 : column;
  const int pitch = c < kLabelColumns ? CellX(c + 1) - CellX(c) : CellX(c) - CellX(c - 1);
  return pitch - kLabelColumnGap;
}

int CellIndex(LabelCell cell) {
  const int row = cell.row < 1 ? 1 : cell.row;
  const int column = cell.column < 1 ? 1 : cell.column;
  return (row - 1) * kLabelColumns + (column - 1);
}

LabelCell CellAt(int index) {
  const int i = ((index % kLabelCells) + kLabelCells) % kLabelCells;
  return {i / kLabelColumns + 1, i % kLabelColumns + 1};
}

QString CellNumber(LabelCell cell) {
  return QString::number(cell.row) + QString::number(cell.column);
}

SheetPlace SheetPlaceOf(int start, int n) {
  const int i = start + n;
  return {i / kLabelCells, CellAt(i)};
}

LabelPosition CheckLabelPosition(const QString& answer) {
  if (answer.isEmpty()) return {};
  QString t = answer;
  if (t.size() == 1) t += u'1';
  if (t.size() != 2) {
    return {std::nullopt, u"请输入两个半角数字，第一个表示行，第二个表示列，程序中止.."_s};
  }
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  if (!isDigit(t[0]) || !isDigit(t[1])) {
    return {std::nullopt, u"错误的行数列数，请输入半角的两个数字，表示行和列，程序中止.."_s};
  }
  const int row = t[0].unicode() - u'0';
  const int column = t[1].unicode() - u'0';
  if (row > 6)
    return {std::nullopt, u"错误的行数，最高是6行，您输入了"_s + t[0] + u"，程序中止.."_s};
  if (column > 4) {
    return {std::nullopt, u"错误的列数，最高是4列，您输入了"_s + t[1] + u"，程序中止.."_s};
  }
  return {CellOrigin{CellX(column), CellY(row)}, QString(),
          LabelCell{row < 1 ? 1 : row, column < 1 ? 1 : column}};
}

QStringList LabelEntries(const QString& list) {
  QStringList entries;
  for (const QString& line : list.split(QRegularExpression(u"\\r\\n|\\r|\\n"_s))) {
    if (!line.trimmed().isEmpty()) entries.push_back(line);
  }
  return entries;
}

std::vector<int> LabelEntryLines(const QString& list) {
  std::vector<int> lines;
  int number = 0;
  for (const QString& line : list.split(QRegularExpression(u"\\r\\n|\\r|\\n"_s))) {
    ++number;
    if (!line.trimmed().isEmpty()) lines.push_back(number);
  }
  return lines;
}

bool ReadableOnLabel(int modulesAcross) {
  return modulesAcross > 0 && kLabelCodeSize / modulesAcross >= kLabelMinModule;
}

QString UncodedEntriesMessage(const std::vector<int>& lines, const QStringList& texts) {
  constexpr int kListed = 10;
  constexpr int kShownCharacters = 20;
  QString message = u"下列工单号太长，生成不了二维码，标签上只打印了文字："_s;
  const int count = std::min(static_cast<int>(lines.size()), static_cast<int>(texts.size()));
  for (int i = 0; i < count && i < kListed; ++i) {
    const QString& text = texts[i];
    const QString shown =
        text.size() > kShownCharacters ? text.left(kShownCharacters) + u"…"_s : text;
    message += u"\r\n第%1行：%2"_s.arg(lines[i]).arg(shown);
  }
  if (count > kListed) message += u"\r\n……共%1条"_s.arg(count);
  return message;
}

QString LabelFirstLine(const QString& wz2) {
  const QString lower = wz2.toLower();
  return lower.contains(u'g') ? lower : u"g"_s + lower;
}

int PrintOffset(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok || value < std::numeric_limits<qint16>::min() ||
      value > std::numeric_limits<qint16>::max()) {
    return 0;
  }
  return value;
}

}  // namespace kestrune
