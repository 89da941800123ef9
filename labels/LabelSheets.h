// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The documents the label commands print: one label in a chosen cell, a
// sheet of labels for every entry of a list, and the calibration page of
// the 24 cells.  Positions are in the page's units (LabelLayout), the print
// offsets added.

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "LabelLayout.h"
#include "PictureImage.h"
#include "Printer.h"

namespace kestrune {

class clsQRCode;

// An empty document of the labels' units, font and size, over `frame`.
LabelDocument NewLabelDocument(LabelFrame frame);

// Adds a label to `page`: `code` (none prints no code) as the 25-unit
// square from `at`, and the non-empty `lines` under it at 25, 29 and 33
// units below its top, from its left edge, each kept within the column's
// width.
void AddLabel(LabelPage& page, const ModuleImage& code, QPointF at, int column,
              std::span<const QString> lines);

// The code of `text` as the QR window makes it with its options at load:
// code page 936, level M, the smallest version that fits, mask 0.  None
// when the text does not fit.
ModuleImage DefaultCode(const QString& text);
// The same with an encoder of the caller's, for many codes in a row.
ModuleImage DefaultCode(clsQRCode& encoder, const QString& text);

// A label for each of `entries`, in order, from cell index `start` (0..23)
// on, row by row, going on from cell 11 of a new page: the entry's code
// with the entry as its one line, at the cell's origin moved by (dx, dy).
// One encoder makes every code.  An entry too long for any code, or for one
// whose modules would print smaller than kLabelMinModule, gets its line
// alone; the indexes of those entries go into `withoutCode` if given.
LabelDocument ListLabelSheets(const QStringList& entries, int start, int dx, int dy,
                              LabelFrame frame, std::vector<int>* withoutCode = nullptr);

// One page with the outline of each cell's code square, moved by (dx, dy),
// its number inside, and a line saying which frame and offsets it used.
LabelDocument CalibrationPage(int dx, int dy, LabelFrame frame);
// That line.
QString CalibrationNote(int dx, int dy, LabelFrame frame);

}  // namespace kestrune
