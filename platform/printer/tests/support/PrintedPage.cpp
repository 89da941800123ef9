// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintedPage.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>

namespace kestrune::testing {

using namespace Qt::StringLiterals;

namespace {

// Runs poppler's command-line tools on a PDF and measures what comes back, so a test can check its
// text, page count or the place of its ink. RenderPdfPage makes the grey image that DarkBoundsMm
// and CropMm take; those two need the dpi it was rendered at, because PixelRect turns their
// millimetres into pixels with it. Nothing is kept between calls, and each tool gets 60 seconds to
// finish.
constexpr double kMmPerInch = 25.4;

// Both corners belong to the result: at 254 dpi a millimetre is 10 pixels, so 10 to 20 mm covers
// columns 100 through 200. The cut to the page's rectangle keeps DarkBoundsMm from reading outside
// the image.
QRect PixelRect(const QImage& page, const QRectF& regionMm, int dpi) {
  const double k = dpi / kMmPerInch;
  const QRect wanted(
      QPoint(static_cast<int>(regionMm.left() * k), static_cast<int>(regionMm.top() * k)),
      QPoint(static_cast<int>(regionMm.right() * k), static_cast<int>(regionMm.bottom() * k)));
  return wanted.intersected(page.rect());
}

}  // namespace

QImage RenderPdfPage(const QString& path, int dpi, int page) {
  QTemporaryDir dir;
  if (!dir.isValid()) return QImage();
  const QString base = dir.filePath(u"page"_s);
  QProcess render;
  const QString number = QString::number(page);
  render.start(u"pdftoppm"_s, {u"-r"_s, QString::number(dpi), u"-gray"_s, u"-singlefile"_s, u"-f"_s,
                               number, u"-l"_s, number, path, base});
  if (!render.waitForFinished(60000) || render.exitCode() != 0) return QImage();
  // The image has to be loaded before `dir` goes out of scope and takes the file with it.
  return QImage(base + u".pgm"_s).convertToFormat(QImage::Format_Grayscale8);
}

QString PdfText(const QString& path, int page) {
  QProcess text;
  QStringList arguments = {u"-layout"_s};
  if (page > 0) arguments << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
  text.start(u"pdftotext"_s, arguments << path << u"-"_s);
  if (!text.waitForFinished(60000) || text.exitCode() != 0) return QString();
  // Fonts may map a CJK glyph to its compatibility code point (the radical
  // "⼯" for "工"); the compatibility form is the text as the reader sees it.
  return QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

int PdfPageCount(const QString& path) {
  QProcess info;
  info.start(u"pdfinfo"_s, {path});
  if (!info.waitForFinished(60000) || info.exitCode() != 0) return 0;
  for (const QByteArray& line : info.readAllStandardOutput().split('\n')) {
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  }
  return 0;
}

std::optional<QRectF> DarkBoundsMm(const QImage& page, const QRectF& regionMm, int dpi) {
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  const QRect region = PixelRect(grey, regionMm, dpi);
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = region.left(); x <= region.right(); ++x) {
      if (row[x] >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  const double mm = kMmPerInch / dpi;
  // The + 1 counts the last dark pixel's own width: at 254 dpi, dark columns 100 to 109 give a
  // left edge of 10 mm and a width of 1 mm.
  return QRectF(left * mm, top * mm, (right + 1 - left) * mm, (bottom + 1 - top) * mm);
}

QImage CropMm(const QImage& page, const QRectF& regionMm, int dpi) {
  return page.copy(PixelRect(page, regionMm, dpi));
}

}  // namespace kestrune::testing
