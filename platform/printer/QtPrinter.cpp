// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>

#include "LabelPainter.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

PrintOutcome Refused(const QString& reason) {
  return {false, reason, {}};
}

}  // namespace

QtPrinter QtPrinter::ToPdfFile(const QString& path) {
  QtPrinter printer;
  printer.pdfPath_ = path;
  return printer;
}

PrintOutcome QtPrinter::PrintLabelPage(const LabelPage& page) {
  std::unique_ptr<QPrinter> printer;
  QString name;
  if (pdfPath_.isEmpty()) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return Refused(u"没有设置默认打印机"_s);
    name = info.printerName();
    printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) return Refused(u"默认打印机“%1”不可用"_s.arg(name));
    const auto sizes = info.supportedPageSizes();
    const bool hasA4 = std::any_of(sizes.begin(), sizes.end(), [](const QPageSize& size) {
      return size.id() == QPageSize::A4;
    });
    if (!sizes.isEmpty() && !hasA4 && !info.supportsCustomPageSizes()) {
      return Refused(u"默认打印机“%1”不能用A4纸"_s.arg(name));
    }
  } else {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfPath_);
    name = pdfPath_;
  }
  if (!printer->setPageSize(QPageSize(QPageSize::A4)) ||
      printer->pageLayout().pageSize().id() != QPageSize::A4) {
    return Refused(u"默认打印机“%1”不能用A4纸"_s.arg(name));
  }
  printer->setPageOrientation(QPageLayout::Portrait);
  printer->setFullPage(false);
  printer->setCopyCount(1);
  printer->setDocName(u"Kestrune 二维码标签"_s);

  // Without a full page the painter's origin is the printable area's
  // top-left corner.
  const QRectF areaMm = printer->pageRect(QPrinter::Millimeter);
  const QRectF areaDevice = printer->pageRect(QPrinter::DevicePixel);
  QPainter painter;
  if (!painter.begin(printer.get())) {
    return Refused(u"打印机“%1”没有接受打印任务"_s.arg(name));
  }
  PaintLabelPage(painter, QRectF(0, 0, areaDevice.width(), areaDevice.height()), page);
  if (!painter.end() || printer->printerState() == QPrinter::Error ||
      printer->printerState() == QPrinter::Aborted) {
    return Refused(u"打印任务没有送到打印机“%1”"_s.arg(name));
  }
  return {true, QString(), areaMm};
}

}  // namespace kestrune
