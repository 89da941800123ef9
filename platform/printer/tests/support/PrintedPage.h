// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printed PDF page as the paper would show it: rendered to pixels by
// poppler's pdftoppm and to text by pdftotext, both independent of Qt.

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

namespace kestrune::testing {

// Page `page` (from 1) of the PDF at `path`, rendered in grey at `dpi`; a
// null image when pdftoppm fails or is missing.
QImage RenderPdfPage(const QString& path, int dpi, int page = 1);

// The text of the PDF (of page `page` only, from 1, when not 0) laid out as
// on the page (pdftotext -layout), in Unicode compatibility form (NFKC); ""
// on failure.
QString PdfText(const QString& path, int page = 0);

// The number of pages of the PDF (pdfinfo); 0 on failure.
int PdfPageCount(const QString& path);

// The bounds of the dark pixels (grey below 128) inside `region` of
// `page`, in millimetres from the page's top-left corner at `dpi`; nothing
// when the region holds no dark pixel.
std::optional<QRectF> DarkBoundsMm(const QImage& page, const QRectF& regionMm, int dpi);

// The part of `page` inside `regionMm`.
QImage CropMm(const QImage& page, const QRectF& regionMm, int dpi);

}  // namespace kestrune::testing
