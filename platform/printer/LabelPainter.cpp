// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// The family asked for first, then faces that share its metrics, then any
// installed CJK face.
QFont LabelFont(const LabelPage& page, QPaintDevice* device) {
  QFont font(page.fontFamily, -1, QFont::Normal, false);
  font.setFamilies({page.fontFamily, u"SimSun"_s, u"NSimSun"_s, u"Noto Serif CJK SC"_s,
                    u"Noto Sans Mono CJK SC"_s, u"Noto Sans CJK SC"_s, u"AR PL UMing CN"_s,
                    u"WenQuanYi Zen Hei"_s});
  font.setPointSizeF(page.fontPoints);
  font.setBold(false);
  font.setItalic(false);
  return QFont(font, device);
}

}  // namespace

void PaintLabelPage(QPainter& painter, const QRectF& area, const LabelPage& page) {
  if (page.units.width() <= 0 || page.units.height() <= 0) return;
  const double sx = area.width() / page.units.width();
  const double sy = area.height() / page.units.height();
  const auto toDevice = [&](QPointF units) {
    return QPointF(area.left() + units.x() * sx, area.top() + units.y() * sy);
  };

  const QImage code = page.code.convertToFormat(QImage::Format_Grayscale8);
  if (!code.isNull() && !page.codeRect.isEmpty()) {
    const double cellW = page.codeRect.width() * sx / code.width();
    const double cellH = page.codeRect.height() * sy / code.height();
    const QPointF origin = toDevice(page.codeRect.topLeft());
    // One path of whole dark runs, filled once: no seams between modules
    // and a few vector rectangles per row.
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    for (int y = 0; y < code.height(); ++y) {
      const uchar* row = code.constScanLine(y);
      for (int x = 0; x < code.width();) {
        if (row[x] >= 128) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < code.width() && row[x] < 128) ++x;
        dark.addRect(
            QRectF(origin.x() + start * cellW, origin.y() + y * cellH, (x - start) * cellW, cellH));
      }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.fillPath(dark, Qt::black);
    painter.restore();
  }

  const QFont font = LabelFont(page, painter.device());
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(font, painter.device());
  for (const PageTextLine& line : page.lines) {
    if (line.text.isEmpty()) continue;
    const QPointF top = toDevice(line.topLeft);
    painter.drawText(QPointF(top.x(), top.y() + metrics.ascent()), line.text);
  }
}

}  // namespace kestrune
