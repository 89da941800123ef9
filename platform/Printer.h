// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default printer, for a page of QR labels.  The page is described in
// its own units over the printer's drawing area, so the adapter alone knows
// the device, its resolution and its margins.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace kestrune {

// A line of text whose top-left corner lies at `topLeft`, in page units.
struct PageTextLine {
  QString text;
  QPointF topLeft;
};

// One A4 page.  `units` spans the drawing area (the printable area) with
// the origin at its top-left corner.
struct LabelPage {
  QSizeF units{210, 297};
  // One pixel per module, quiet zone included; pixels darker than mid grey
  // are dark modules.  A null image prints no code.
  QImage code;
  QRectF codeRect;     // in units
  QString fontFamily;  // falls back to an installed CJK face when missing
  double fontPoints = 10;
  std::vector<PageTextLine> lines;
};

struct PrintOutcome {
  bool printed = false;
  QString reason;  // why nothing was printed, for the user; "" when printed
  // The drawing area the units were laid over, in millimetres from the
  // sheet's top-left corner (empty when nothing was printed).
  QRectF drawingAreaMm;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Prints `page` as one job of one A4 page and hands it to the spooler
  // without waiting for the paper.  No printer, a printer without A4 or a
  // failing job print nothing and say why.
  virtual PrintOutcome PrintLabelPage(const LabelPage& page) = 0;
};

}  // namespace kestrune
