// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinter.h"

#include <QAction>
#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>

#include "KeepAbove.h"
#include "LabelPainter.h"
#include "ModalScope.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

PrintOutcome Refused(const QString& reason) {
  return {false, false, reason, {}};
}

// Every page of `document` on `printer` (or on the preview that stands in
// for it); false when the device fails.
bool PaintDocument(QPrinter& printer, const LabelDocument& document) {
  // With a full page the painter's origin is the sheet's corner and a unit
  // is a true millimetre (Qt's PDF sheet is 595 x 842 points, a little off
  // 210 x 297 mm); else the units span the printable area.
  const double perMm = printer.resolution() / 25.4;
  const QRectF area = document.frame == LabelFrame::Paper
                          ? QRectF(0, 0, 210 * perMm, 297 * perMm)
                          : QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    if (i > 0 && !printer.newPage()) {
      painter.end();
      return false;
    }
    PaintLabelPage(painter, area, document, document.pages[i]);
  }
  return painter.end() && printer.printerState() != QPrinter::Error &&
         printer.printerState() != QPrinter::Aborted;
}

// One of the preview's own actions, found by the text Qt gives it.
QAction* PreviewAction(QPrintPreviewDialog& dialog, const char* text) {
  const QString wanted = QCoreApplication::translate("QPrintPreviewDialog", text);
  for (QAction* action : dialog.findChildren<QAction*>()) {
    if (action->text() == wanted) return action;
  }
  return nullptr;
}

// Qt's preview, with its "打印" printing the pages as shown on the printer
// they were laid out for.  Its page set-up and orientation stay out of
// reach: the cells are placed for A4 in portrait.
enum class Previewed { Printed, Closed, Unavailable };
Previewed PreviewThenPrint(QPrinter& printer, const LabelDocument& document, QWidget* owner,
                           bool& painted) {
  const ModalScope scope;
  QPrintPreviewDialog dialog(&printer, owner);
  KeepInFront(dialog);
  dialog.setWindowTitle(u"打印预览"_s);
  bool printing = false;
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
    const bool ok = PaintDocument(*target, document);
    if (printing) painted = ok;
  });
  for (const char* hidden : {"Page setup", "Portrait", "Landscape"}) {
    if (QAction* action = PreviewAction(dialog, hidden)) action->setVisible(false);
  }
  QAction* print = PreviewAction(dialog, "Print");
  auto* preview = dialog.findChild<QPrintPreviewWidget*>();
  if (!print || !preview) return Previewed::Unavailable;
  // Qt's own handler asks again in a print dialog, where another printer,
  // paper or page range could be chosen; here the pages go as shown.
  QObject::disconnect(print, nullptr, &dialog, nullptr);
  bool printed = false;
  QObject::connect(print, &QAction::triggered, &dialog, [&] {
    printing = true;
    preview->print();
    printing = false;
    printed = true;
    dialog.accept();
  });
  dialog.resize(800, 900);
  dialog.exec();
  return printed ? Previewed::Printed : Previewed::Closed;
}

}  // namespace

QtPrinter QtPrinter::ToPdfFile(const QString& path) {
  QtPrinter printer;
  printer.pdfPath_ = path;
  return printer;
}

QString QtPrinter::NotReadyReason() {
  if (pdfPath_.isEmpty() && QPrinterInfo::defaultPrinter().isNull()) {
    return u"没有设置默认打印机"_s;
  }
  return QString();
}

PrintOutcome QtPrinter::PrintLabels(const LabelDocument& document, const PrintRequest& request) {
  if (document.pages.empty()) return Refused(u"没有要打印的页"_s);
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
  printer->setFullPage(document.frame == LabelFrame::Paper);
  printer->setCopyCount(1);
  printer->setDocName(u"Kestrune 二维码标签"_s);
  const QRectF frameMm = document.frame == LabelFrame::Paper
                             ? QRectF(0, 0, 210, 297)
                             : printer->pageRect(QPrinter::Millimeter);

  bool painted = false;
  if (request.preview) {
    switch (PreviewThenPrint(*printer, document, request.owner, painted)) {
      case Previewed::Printed:
        break;
      case Previewed::Closed:
        return {false, true, QString(), {}};
      case Previewed::Unavailable:
        return Refused(u"打印预览打不开"_s);
    }
  } else {
    painted = PaintDocument(*printer, document);
  }
  if (!painted) return Refused(u"打印任务没有送到打印机“%1”"_s.arg(name));
  return {true, false, QString(), frameMm};
}

}  // namespace kestrune
