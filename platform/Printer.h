// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default printer, for sheets of QR labels.  A document is described in
// its own units over a frame of the sheet, so the adapter alone knows the
// device, its resolution and its margins.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QWidget;

namespace kestrune {

// What the units of a document span.
enum class LabelFrame {
  Printable,  // the printer's printable area, origin at its top-left corner
  Paper,      // the whole A4 sheet from its top-left corner
};

// A code: one pixel per module, quiet zone included; pixels darker than mid
// grey are dark modules.  A null image prints nothing.
struct PageCode {
  QImage modules;
  QRectF rect;  // in units
};

// A line of text whose top-left corner lies at `topLeft`, in units.  With a
// `maxWidth` (> 0, in units) a line too wide is set smaller, down to a
// floor, and cut with "…" where even that is too wide.  `points` 0 takes
// the document's size.
struct PageTextLine {
  QString text;
  QPointF topLeft;
  double maxWidth = 0;
  double points = 0;
};

// A rectangle's outline, its ink inside `rect` (in units), with `caption`
// centred in it.
struct PageOutline {
  QRectF rect;
  QString caption;
};

struct LabelPage {
  std::vector<PageCode> codes;
  std::vector<PageTextLine> lines;
  std::vector<PageOutline> outlines;
};

// A print job of A4 pages in portrait.
struct LabelDocument {
  QSizeF units{210, 297};
  LabelFrame frame = LabelFrame::Printable;
  QString fontFamily;  // falls back to an installed CJK face when missing
  double fontPoints = 10;
  std::vector<LabelPage> pages;
};

// How a document is handed over: straight to the printer, or shown first in
// a print preview that belongs to `owner` (a window, or none).
struct PrintRequest {
  bool preview = false;
  QWidget* owner = nullptr;
};

struct PrintOutcome {
  bool printed = false;
  // The preview was closed without printing: nothing printed, and nothing
  // to report.
  bool cancelled = false;
  QString reason;  // why nothing was printed, for the user; "" otherwise
  // The frame the units were laid over, in millimetres from the sheet's
  // top-left corner (empty when nothing was printed).
  QRectF frameMm;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Why no job could be printed now, for the user ("没有设置默认打印机"),
  // or "" when a default printer is set: asked before any question, so that
  // nobody answers questions for a print that cannot happen.
  virtual QString NotReadyReason() { return QString(); }
  // Prints every page of `document` as one job and hands it to the spooler
  // without waiting for the paper.  No printer, a printer without A4 or a
  // failing job print nothing and say why; a document without pages prints
  // nothing and says so.
  virtual PrintOutcome PrintLabels(const LabelDocument& document, const PrintRequest& request) = 0;
};

}  // namespace kestrune
