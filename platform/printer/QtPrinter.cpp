// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "ErrnoReason.h"
#include "KeepAbove.h"
#include "LabelPainter.h"
#include "ModalScope.h"
#include "OwnTemporaries.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

PrintOutcome Refused(const QString& reason) {
  return {false, false, reason, {}};
}

// A PDF is written to a hidden file beside its name and renamed over it only
// once every page is in it: a failed or killed print leaves the old file (or
// none), never part of a PDF.
class PdfTemporary {
 public:
  explicit PdfTemporary(const QString& path) : path_(QFile::encodeName(path).toStdString()) {}
  ~PdfTemporary() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
  // The temporary's name, or "" with the reason in `reason`.
  QString Create(QString& reason) {
    const auto slash = path_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    RemoveTemporariesOfEndedRuns(folder, kMark, path_.substr(folder.size()));
    struct stat st{};
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
    const int fd = CreateOwnTemporary(path_, kMark, mode, temporary_);
    if (fd < 0 || (exists && !SetModeWherePossible(fd, mode))) {
      reason = QString::fromStdString(ErrnoReason(errno));
      if (fd >= 0) ::close(fd);
      return {};
    }
    ::close(fd);
    return QFile::decodeName(temporary_.c_str());
  }
  // Puts the finished file in place; "" when done, else why not.
  QString Commit() {
    // Qt's PDF output does not tell a failed write (a full disk): a PDF that
    // was written whole ends with its end marker.
    QFile written(QFile::decodeName(temporary_.c_str()));
    if (!written.open(QIODevice::ReadOnly) || written.size() < 16 ||
        !written.seek(written.size() - 16) || !written.read(16).contains("%%EOF")) {
      return QString::fromStdString(ErrnoReason(ENOSPC));
    }
    written.close();
    if (const int failure = RenameOver(temporary_.c_str(), path_.c_str())) {
      return QString::fromStdString(ErrnoReason(failure));
    }
    temporary_.clear();
    return {};
  }

 private:
  static constexpr std::string_view kMark = "kestrune";
  std::string path_, temporary_;
};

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
  std::unique_ptr<PdfTemporary> pdf;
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
    QString reason;
    pdf = std::make_unique<PdfTemporary>(pdfPath_);
    const QString temporary = pdf->Create(reason);
    if (temporary.isEmpty()) return Refused(u"PDF 文件“%1”无法写入：%2"_s.arg(pdfPath_, reason));
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(temporary);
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
  if (pdf) {
    printer.reset();  // closes the file
    if (const QString reason = pdf->Commit(); !reason.isEmpty()) {
      return Refused(u"PDF 文件“%1”无法写入：%2"_s.arg(pdfPath_, reason));
    }
  }
  return {true, false, QString(), frameMm};
}

}  // namespace kestrune
