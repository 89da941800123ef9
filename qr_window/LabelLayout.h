// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a QR label goes on the A4 sheet of 6 rows by 4 columns, and the
// checks of the position the user types.  QtCore only.  Positions are in
// the page's units: 210 across and 297 down its drawing area.

#include <QString>
#include <optional>

namespace kestrune {

inline constexpr double kLabelPageUnitsAcross = 210;
inline constexpr double kLabelPageUnitsDown = 297;
inline constexpr double kLabelCodeSize = 25;  // the code's side, quiet zone included
// The text lines' tops below the code's top.
inline constexpr double kLabelLineOffsets[] = {25, 29, 33};
inline constexpr char16_t kLabelFontFamily[] = u"宋体";
inline constexpr double kLabelFontPoints = 10;

// Top-left corner of the code in a cell, before the print offsets.
struct CellOrigin {
  int x;
  int y;
};

// X of a column: 5 for column 1 (and 0), 48 * (column - 1) otherwise.
int CellX(int column);
// Y of a row: 8 for row 1 (and 0), 46 * (row - 1) otherwise.
int CellY(int row);

// The answer to the position question checked: a cell origin, or the
// message that refuses it; neither for an empty answer (stop silently).  A
// single character means column 1 of that row; digits are half-width 0 to 9,
// the row at most 6 and the column at most 4, and 0 counts as 1.
struct LabelPosition {
  std::optional<CellOrigin> origin;
  QString message;  // "" unless refused with a message
};
LabelPosition CheckLabelPosition(const QString& answer);

// The first line as printed: lower-cased, with "g" in front unless it
// already holds a "g".
QString LabelFirstLine(const QString& wz2);

// A print offset from its text box: a whole number in -32768 .. 32767,
// blanks around it allowed; any other text counts 0.
int PrintOffset(const QString& text);

// The texts of the label command.
QString LabelQuestion();
QString LabelQuestionTitle();
QString PositionPrompt();
QString PositionTitle();
QString PositionDefault();
QString LabelSubmittedCaption();

}  // namespace kestrune
