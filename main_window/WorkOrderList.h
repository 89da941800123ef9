// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The work-order list of the main window as plain functions over strings, so
// that Form1 only moves texts between its controls and these functions.
//
// The list is the text of Text1: entries separated by CRLF, each the number
// text, optionally preceded by "[" + district + "]".  Lengths are counted in
// UTF-16 code units (QString's unit).  QtCore only: no widget header here.

#include <QString>
#include <QtGlobal>

namespace kestrune {

// What the add operation asks the user (MsgBox / InputBox behind a thin interface).
class ListPrompts {
 public:
  virtual ~ListPrompts() = default;
  // "此工单号已经有了，是否继续重复添加到列表？" Yes/No, title "是否继续加到列表": true on Yes.
  virtual bool ConfirmDuplicate() = 0;
  // InputBox "请输入台区名称..", title "输入台区名称", default = suggested; "" on Cancel.
  virtual QString AskDistrict(const QString& suggested) = 0;
};

// The texts the list operations read and write: `list` is Text1, `box` the
// number box Combo1, `gongb` the district offered next, `gdtxt` the header
// word of the single-line layout.
struct ListState {
  QString list;
  QString box;
  QString gongb;
  QString gdtxt;
};

// A complete work-order number has this many characters.
inline constexpr int kNumberLength = 20;
// The part of a number that the next number shares, kept in the box.
inline constexpr int kPrefixLength = 14;

// Number-box text colours (Windows BGR &H00BBGGRR).
inline constexpr quint32 kCompleteColour = 0x00008000;    // dark green
inline constexpr quint32 kIncompleteColour = 0x000000FF;  // red

// Add to list: refuses an empty or non-numeric box; asks ConfirmDuplicate
// when the box text occurs anywhere in the list (case-sensitive substring) and
// stops on No; with tagDistrict asks AskDistrict(gongb), keeps a non-empty
// answer as the next gongb and prefixes the entry with "[" + answer + "]"
// (an empty answer gives "[]"); appends the entry after a CRLF (none for an
// empty list); leaves KeepPrefix(box) in the box when it held more than 14
// characters, else "".  Returns true when an entry was added (the caller then
// beeps); on false nothing in state changed.
bool AddToList(ListState& state, bool tagDistrict, ListPrompts& prompts);

// Label2's count: 0 for an empty text; otherwise the one-based position of the
// last non-empty line, the text split at CRLF (trailing empty lines do not
// count, empty lines between entries do).
int EntryCount(const QString& list);

// The text the copy puts on the clipboard.
// dash (Check2), applied unless the list already holds a "-": every
// occurrence of box is removed from list + CRLF, the box text is put back into
// line 0 (after every "]", or in front when it has none), and each non-empty
// line becomes "-" + line, the lines joined by CRLF.  A box that is no shared
// prefix (line 0 holds neither it nor nothing, or an entry's number is the box
// text: a number typed and not added, a kept duplicate) is left in place as an
// empty box is: every entry keeps its full number.
// singleLine (Check1), applied unless the result holds "工作单号": gdtxt is put in
// front and every CRLF removed.  Neither: the list unchanged.
QString ExportList(const QString& list, const QString& box, bool dash, bool singleLine,
                   const QString& gdtxt);

// Keypad: box + the digit; a digit outside 0..9 leaves the box unchanged.
QString KeypadDigit(const QString& box, int digit);
// The box without its last character (UTF-16 unit); "" stays "".
QString KeypadBackspace(const QString& box);
// The first 14 characters; a shorter text unchanged.
QString KeepPrefix(const QString& box);

// The add's numeric test: ASCII digits with an optional leading "+" or "-"
// and at most one ".", at least one digit, nothing else (no blanks, group
// separators, exponents or currency signs).  Any length: a 20-digit number is
// beyond a 64-bit integer, so the text is never converted to a number.
bool IsNumberText(const QString& box);
// Exactly 20 characters (the number box turns green).
bool IsCompleteNumber(const QString& box);
// kCompleteColour at 20 characters, else kIncompleteColour.
quint32 NumberBoxColour(const QString& box);

}  // namespace kestrune
