// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a label page on any paint device: a printer, a PDF, an image.

#include <QRectF>

#include "Printer.h"

class QPainter;

namespace kestrune {

// Paints `page` with its units laid over `area` (in the painter's
// coordinates): the code as filled squares, no smoothing, and each text
// line with the top of its line box at its position, in the page's font at
// its point size on the painter's device.
void PaintLabelPage(QPainter& painter, const QRectF& area, const LabelPage& page);

}  // namespace kestrune
