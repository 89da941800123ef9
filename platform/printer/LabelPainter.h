// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a page of labels on any paint device: a printer, its preview, a
// PDF, an image.

#include <QRectF>

#include "Printer.h"

class QPainter;

namespace kestrune {

// The smallest size a line too wide for its place is set in; below it the
// line is cut instead.
inline constexpr double kLabelLineFloorPoints = 6;

// Paints `page` of `document` with the document's units laid over `area`
// (in the painter's coordinates): the codes as filled squares, no
// smoothing; each text line with the top of its line box at its position,
// in the document's font at its point size on the painter's device, kept
// within its width; each outline as a thin line inside its rectangle.
void PaintLabelPage(QPainter& painter, const QRectF& area, const LabelDocument& document,
                    const LabelPage& page);

}  // namespace kestrune
