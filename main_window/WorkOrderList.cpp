// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkOrderList.h"

#include <QStringList>

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

// Adds, counts and exports entries and edits the number box, remembering nothing between calls;
// AddToList alone writes to its caller's state. The three list functions share this one separator
// and must agree on it. The prefix AddToList leaves in the box is what ExportList later takes out
// of the entries, so the box links one call to the next.
const QString kCrLf = u"\r\n"_s;

// The number of an entry: what follows its last "]" (the whole line untagged).
QStringView EntryNumber(QStringView line) {
  const qsizetype bracket = line.lastIndexOf(QLatin1Char(']'));
  return bracket < 0 ? line : line.mid(bracket + 1);
}

// Whether the dash layout may strip the box text from the entries: only what
// the first line gives back is lost, so the first line must hold the box text
// (or be empty, when nobody gets it back), and no entry may be the box text
// itself.  A number typed and not added, or the duplicate kept after "否", is
// no shared prefix: stripping it would glue it onto the first entry and take
// a kept duplicate's whole number.
bool IsSharedPrefix(const QString& box, const QString& list) {
  if (box.isEmpty()) return false;
  const QStringList lines = list.split(kCrLf);
  if (!lines.front().isEmpty() && !lines.front().contains(box, Qt::CaseSensitive)) return false;
  for (const QString& line : lines) {
    if (EntryNumber(line) == box) return false;
  }
  return true;
}

}  // namespace

// Both refusals come before the first write, which is what keeps state untouched on false; a
// further check belongs above the writes too.
bool AddToList(ListState& state, bool tagDistrict, ListPrompts& prompts) {
  const QString box = state.box;
  if (box.isEmpty() || !IsNumberText(box)) return false;
  if (state.list.contains(box, Qt::CaseSensitive) && !prompts.ConfirmDuplicate()) return false;

  QString entry = box;
  if (tagDistrict) {
    const QString answer = prompts.AskDistrict(state.gongb);
    if (!answer.isEmpty()) state.gongb = answer;
    entry = QLatin1Char('[') + answer + QLatin1Char(']') + box;
  }
  state.list = state.list.isEmpty() ? entry : state.list + kCrLf + entry;
  state.box = box.size() > kPrefixLength ? KeepPrefix(box) : QString();
  return true;
}

int EntryCount(const QString& list) {
  if (list.isEmpty()) return 0;
  const QStringList lines = list.split(kCrLf);
  // Searching from the end, the lines "1", "", "2", "" stop at index 2 and give 3.
  for (int i = lines.size() - 1; i >= 0; --i) {
    if (!lines[i].isEmpty()) return i + 1;
  }
  return 0;
}

QString ExportList(const QString& list, const QString& box, bool dash, bool singleLine,
                   const QString& gdtxt) {
  QString result = list;
  if (dash && !result.contains(QLatin1Char('-'))) {
    // Strip the shared prefix (the box text) from every entry; only the first
    // entry gets it back, so the receiver can rebuild the others from it.
    const QString prefix = IsSharedPrefix(box, result) ? box : QString();
    QString stripped = result + kCrLf;
    if (!prefix.isEmpty()) stripped.remove(prefix, Qt::CaseSensitive);
    result.clear();
    const QStringList lines = stripped.split(kCrLf);
    for (int i = 0; i < lines.size(); ++i) {
      QString line = lines[i];
      if (line.isEmpty()) continue;
      if (i == 0) {
        if (line.contains(QLatin1Char(']'))) {
          line.replace(QLatin1Char(']'), QLatin1Char(']') + prefix);
        } else {
          line.prepend(prefix);
        }
      }
      result += result.isEmpty() ? QLatin1Char('-') + line : kCrLf + QLatin1Char('-') + line;
    }
  }
  // The test is on the default header word, whatever gdtxt holds: a list that
  // was exported once already is not given a second header.
  if (singleLine && !result.contains(u"工作单号"_s)) {
    result.prepend(gdtxt);
    result.remove(kCrLf);
  }
  return result;
}

QString KeypadDigit(const QString& box, int digit) {
  if (digit < 0 || digit > 9) return box;
  return box + QChar(u'0' + digit);
}

QString KeypadBackspace(const QString& box) {
  QString result = box;
  // chop() does nothing on an empty string, so no length check is needed.
  result.chop(1);
  return result;
}

QString KeepPrefix(const QString& box) {
  return box.left(kPrefixLength);
}

// The digit flag refuses "", "+" and ".", while "12." and ".5" pass.
bool IsNumberText(const QString& box) {
  qsizetype i = 0;
  if (i < box.size() && (box[i] == u'+' || box[i] == u'-')) ++i;
  bool digit = false;
  bool point = false;
  for (; i < box.size(); ++i) {
    const char16_t c = box[i].unicode();
    if (c >= u'0' && c <= u'9') {
      digit = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool IsCompleteNumber(const QString& box) {
  // Equality, not a minimum: a 21st character turns the box red again.
  return box.size() == kNumberLength;
}

quint32 NumberBoxColour(const QString& box) {
  return IsCompleteNumber(box) ? kCompleteColour : kIncompleteColour;
}

}  // namespace kestrune
