// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a QR label goes on the A4 sheet of 6 rows by 4 columns, and the
// checks of the position the user types.  QtCore only.  Positions are in
// the page's units: 210 across and 297 down its drawing area.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kestrune {

inline constexpr double kLabelPageUnitsAcross = 210;
inline constexpr double kLabelPageUnitsDown = 297;
inline constexpr double kLabelCodeSize = 25;  // the code's side, quiet zone included
// The text lines' tops below the code's top.
inline constexpr double kLabelLineOffsets[] = {25, 29, 33};
inline constexpr char16_t kLabelFontFamily[] = u"宋体";
inline constexpr double kLabelFontPoints = 10;
// The sheet's grid, and the space kept free between a label's lines and
// the next column's code.
inline constexpr int kLabelRows = 6;
inline constexpr int kLabelColumns = 4;
inline constexpr int kLabelCells = kLabelRows * kLabelColumns;
inline constexpr double kLabelColumnGap = 2;
// The smallest printed module a phone's camera reads at a label's distance,
// in units (a unit is a millimetre of the sheet, or a little less).
inline constexpr double kLabelMinModule = 0.25;

// Whether a code `modulesAcross` modules wide (quiet zone included) prints
// modules of at least kLabelMinModule in the 25-unit square: versions up to
// 18 (97 modules, 0.258 units) do, version 19 (101, 0.248) and above do not.
bool ReadableOnLabel(int modulesAcross);

// Top-left corner of the code in a cell, before the print offsets.
struct CellOrigin {
  int x;
  int y;
};

// X of a column: 5 for column 1 (and 0), 48 * (column - 1) otherwise.
int CellX(int column);
// Y of a row: 8 for row 1 (and 0), 46 * (row - 1) otherwise.
int CellY(int row);
// How wide a label's text lines may be in a column (1..4; 0 counts as 1):
// up to the next column's code less the gap (41 units for column 1, 46 for
// the others; the last column as wide as the middle ones).
double LabelLineWidth(int column);

// A cell of the sheet: row 1..6 and column 1..4, counted row by row from
// index 0 (cell 11) to 23 (cell 64).
struct LabelCell {
  int row;
  int column;
};
int CellIndex(LabelCell cell);
LabelCell CellAt(int index);  // index taken modulo 24
// Its number as the user types it: "11" .. "64".
QString CellNumber(LabelCell cell);

// Where the n-th label (from 0) of a run starting at cell index `start`
// goes: the run fills the sheet row by row and goes on from cell 11 of the
// next sheet.
struct SheetPlace {
  int page;
  LabelCell cell;
};
SheetPlace SheetPlaceOf(int start, int n);

// The answer to the position question checked: a cell origin, or the
// message that refuses it; neither for an empty answer (stop silently).  A
// single character means column 1 of that row; digits are half-width 0 to 9,
// the row at most 6 and the column at most 4, and 0 counts as 1.
struct LabelPosition {
  std::optional<CellOrigin> origin;
  QString message;   // "" unless refused with a message
  LabelCell cell{};  // the cell of the origin (0 read as 1)
};
LabelPosition CheckLabelPosition(const QString& answer);

// The entries of a work-order list that become a label each, in order: its
// lines (split at CRLF, or a lone CR or LF), leaving out the empty ones and
// those of blanks alone, each kept as it is.
QStringList LabelEntries(const QString& list);
// The line number (from 1) in `list` of each of those entries, in order.
std::vector<int> LabelEntryLines(const QString& list);

// After a sheet printed: the entries that got no code (too long for any, or
// for one whose modules print large enough to be read),
// each named by its line number and its first 20 characters; at most 10 are
// listed, then their count.  `lines` and `texts` pair up.
QString UncodedEntriesMessage(const std::vector<int>& lines, const QStringList& texts);

// The first line as printed: lower-cased, with "g" in front unless it
// already holds a "g".
QString LabelFirstLine(const QString& wz2);

// A print offset from its text box: a whole number in -32768 .. 32767,
// blanks around it allowed; any other text counts 0.
int PrintOffset(const QString& text);

}  // namespace kestrune
