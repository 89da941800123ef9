// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ExactTextFace.h"
#include "Fonts.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// The family asked for first, then faces that share its metrics, then any
// installed CJK face; ahead of them all the copy of the CJK face that
// prints exact text (ExactTextFace.h), which draws the very same glyphs.
QFont LabelFont(const QString& family, double points, QPaintDevice* device) {
  QFont font(family, -1, QFont::Normal, false);
  QStringList families = QStringList{family} + SongFallbacks();
  font.setFamilies(families);
  if (const QString exact = ExactTextFamily(font); !exact.isEmpty()) {
    families.prepend(exact);
    font.setFamilies(families);
  }
  font.setPointSizeF(points);
  font.setBold(false);
  font.setItalic(false);
  return QFont(font, device);
}

// A line as wide as `maxWidth` device units at most: set smaller down to
// the floor, then cut with "…".  A long first line would otherwise run
// across the neighbouring labels of the sheet.
struct FittedLine {
  QFont font;
  QString text;
};

FittedLine FitLine(const QString& family, double points, const QString& text, double maxWidth,
                   QPaintDevice* device) {
  QFont font = LabelFont(family, points, device);
  if (maxWidth <= 0) return {font, text};
  double width = QFontMetricsF(font, device).horizontalAdvance(text);
  while (width > maxWidth && points > kLabelLineFloorPoints) {
    // Advances do not scale exactly with the size (hinting), so step down
    // until the line fits.
    points = std::max(kLabelLineFloorPoints, std::min(points * maxWidth / width, points - 0.1));
    font = LabelFont(family, points, device);
    width = QFontMetricsF(font, device).horizontalAdvance(text);
  }
  if (width <= maxWidth) return {font, text};
  return {font, QFontMetricsF(font, device).elidedText(text, Qt::ElideRight, maxWidth)};
}

void PaintCode(QPainter& painter, const PageCode& code, const QRectF& rect) {
  const QImage modules = code.modules.convertToFormat(QImage::Format_Grayscale8);
  if (modules.isNull() || rect.isEmpty()) return;
  const double cellW = rect.width() / modules.width();
  const double cellH = rect.height() / modules.height();
  // One path of whole dark runs, filled once: no seams between modules and
  // a few vector rectangles per row.
  QPainterPath dark;
  dark.setFillRule(Qt::WindingFill);
  for (int y = 0; y < modules.height(); ++y) {
    const uchar* row = modules.constScanLine(y);
    for (int x = 0; x < modules.width();) {
      if (row[x] >= 128) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < modules.width() && row[x] < 128) ++x;
      dark.addRect(
          QRectF(rect.left() + start * cellW, rect.top() + y * cellH, (x - start) * cellW, cellH));
    }
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.fillPath(dark, Qt::black);
  painter.restore();
}

}  // namespace

void PaintLabelPage(QPainter& painter, const QRectF& area, const LabelDocument& document,
                    const LabelPage& page) {
  if (document.units.width() <= 0 || document.units.height() <= 0) return;
  const double sx = area.width() / document.units.width();
  const double sy = area.height() / document.units.height();
  const auto toDevice = [&](const QRectF& units) {
    return QRectF(area.left() + units.left() * sx, area.top() + units.top() * sy,
                  units.width() * sx, units.height() * sy);
  };

  for (const PageCode& code : page.codes) PaintCode(painter, code, toDevice(code.rect));

  painter.save();
  for (const PageOutline& outline : page.outlines) {
    // A quarter unit wide, drawn inside the rectangle so that its ink
    // starts at the rectangle's edge.
    const double pen = 0.25 * sx;
    const QRectF rect = toDevice(outline.rect).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    if (!outline.caption.isEmpty()) {
      painter.setFont(LabelFont(document.fontFamily, document.fontPoints * 2, painter.device()));
      painter.drawText(rect, Qt::AlignCenter, outline.caption);
    }
  }
  painter.restore();

  painter.setPen(Qt::black);
  for (const PageTextLine& line : page.lines) {
    if (line.text.isEmpty()) continue;
    const double points = line.points > 0 ? line.points : document.fontPoints;
    const FittedLine fitted =
        FitLine(document.fontFamily, points, line.text, line.maxWidth * sx, painter.device());
    painter.setFont(fitted.font);
    const QFontMetricsF metrics(fitted.font, painter.device());
    const QRectF top = toDevice(QRectF(line.topLeft, QSizeF()));
    painter.drawText(QPointF(top.left(), top.top() + metrics.ascent()), fitted.text);
  }
}

}  // namespace kestrune
