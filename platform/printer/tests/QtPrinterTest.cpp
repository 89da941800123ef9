// SPDX-License-Identifier: GPL-3.0-or-later
// The printer adapter writing real pages: PDFs through Qt's PDF output and
// jobs through a private CUPS scheduler's default queue, each rendered by
// poppler and measured on the pixels; Qt's print preview driven as a user
// would.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>

#include "PreviewDriver.h"
#include "PrintedPage.h"
#include "PrivateCups.h"
#include "QtPrinter.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::CropMm;
using testing::DarkBoundsMm;
using testing::PdfText;
using testing::RenderPdfPage;

constexpr int kDpi = 300;
constexpr double kPixelMm = 25.4 / kDpi;
// How far a measured edge may lie from where the page puts it: a pixel of
// the 300 DPI rendering, and half a pixel more for the renderer, which
// turns an edge into a whole column of pixels dark once more than half
// covered.  Qt 6.8 (Debian 13) writes the edges some 0.015 mm off Qt 6.4's
// (Debian 12), and that moves such a column: 0.110 mm measured where 6.4's
// PDF measures 0.025 mm, with the same PDF rendering alike in poppler 22.12
// and 25.03.
constexpr double kEdgeMm = 1.5 * kPixelMm;

// A code of 5 x 5 modules, dark but for the centre, and a CJK line below.
LabelPage FramePage(double x, double y) {
  QImage code(5, 5, QImage::Format_Grayscale8);
  code.fill(0);
  code.setPixel(2, 2, qRgb(255, 255, 255));
  LabelPage page;
  page.codes = {{code, QRectF(x, y, 25, 25)}};
  page.lines = {{u"gabc"_s, QPointF(x, y + 25)}, {u"工单号"_s, QPointF(x, y + 29)}};
  return page;
}

LabelDocument Document(std::vector<LabelPage> pages, LabelFrame frame = LabelFrame::Printable) {
  LabelDocument document;
  document.frame = frame;
  document.fontFamily = u"宋体"_s;
  document.pages = std::move(pages);
  return document;
}

// Where page units (x, y) lie on the sheet, in millimetres.
QPointF SheetMm(const PrintOutcome& outcome, double x, double y) {
  const QRectF& frame = outcome.frameMm;
  return {frame.left() + x * frame.width() / 210, frame.top() + y * frame.height() / 297};
}

// The square printed for FramePage(x, y) on page `page` of `pdf`, measured
// on the rendered sheet; its top-left corner in millimetres.
QPointF ExpectFrameAt(const QString& pdf, const PrintOutcome& outcome, double x, double y,
                      int page = 1) {
  const QImage sheet = RenderPdfPage(pdf, kDpi, page);
  EXPECT_FALSE(sheet.isNull()) << "pdftoppm could not render " << pdf.toStdString();
  if (sheet.isNull()) return {};
  EXPECT_NEAR(sheet.width() * 25.4 / kDpi, 210, 0.5);  // an A4 sheet
  EXPECT_NEAR(sheet.height() * 25.4 / kDpi, 297, 0.5);
  const QPointF topLeft = SheetMm(outcome, x, y);
  const QPointF bottomRight = SheetMm(outcome, x + 25, y + 25);
  // Just above the text: the code alone.
  const auto square =
      DarkBoundsMm(sheet, QRectF(topLeft - QPointF(3, 3), bottomRight - QPointF(-3, 0.3)), kDpi);
  EXPECT_TRUE(square.has_value());
  if (!square) return {};
  EXPECT_NEAR(square->left(), topLeft.x(), kEdgeMm);
  EXPECT_NEAR(square->top(), topLeft.y(), kEdgeMm);
  EXPECT_NEAR(square->right(), bottomRight.x(), kEdgeMm);
  // The white centre module is a hole of one fifth.
  const QPointF centre = (topLeft + bottomRight) / 2;
  const QImage hole = CropMm(sheet, QRectF(centre - QPointF(2, 2), QSizeF(4, 4)), kDpi);
  EXPECT_EQ(hole.pixelColor(hole.width() / 2, hole.height() / 2).value(), 255);
  const QString text = PdfText(pdf, page);
  EXPECT_TRUE(text.contains(u"gabc"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"工单号"_s)) << text.toStdString();
  return square->topLeft();
}

TEST(QtPrinterTest, PdfPlacesTheUnitsOverThePrintableArea) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"label.pdf"_s);
  QtPrinter printer = QtPrinter::ToPdfFile(pdf);
  const PrintOutcome outcome = printer.PrintLabels(Document({FramePage(144, 235)}), {});
  ASSERT_TRUE(outcome.printed) << outcome.reason.toStdString();
  // The printable area lies on the sheet and covers nearly all of it.
  const QRectF sheet(0, 0, 210, 297);
  EXPECT_TRUE(sheet.contains(outcome.frameMm));
  EXPECT_GT(outcome.frameMm.width(), 180);
  EXPECT_GT(outcome.frameMm.left(), 0);
  ExpectFrameAt(pdf, outcome, 144, 235);
}

// With the paper as the frame one unit is one millimetre from the sheet's
// corner, the unprintable margin included.
TEST(QtPrinterTest, PaperFrameIsTheWholeSheet) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"paper.pdf"_s);
  QtPrinter printer = QtPrinter::ToPdfFile(pdf);
  const PrintOutcome outcome =
      printer.PrintLabels(Document({FramePage(5, 13), FramePage(144, 235)}, LabelFrame::Paper), {});
  ASSERT_TRUE(outcome.printed) << outcome.reason.toStdString();
  EXPECT_NEAR(outcome.frameMm.left(), 0, 1e-6);
  EXPECT_NEAR(outcome.frameMm.top(), 0, 1e-6);
  EXPECT_NEAR(outcome.frameMm.width(), 210, 0.01);
  EXPECT_NEAR(outcome.frameMm.height(), 297, 0.01);
  const QPointF first = ExpectFrameAt(pdf, outcome, 5, 13, 1);
  EXPECT_NEAR(first.x(), 5.0, 0.2);
  EXPECT_NEAR(first.y(), 13.0, 0.2);
  const QPointF second = ExpectFrameAt(pdf, outcome, 144, 235, 2);
  EXPECT_NEAR(second.x(), 144.0, 0.2);
  EXPECT_NEAR(second.y(), 235.0, 0.2);
}

TEST(QtPrinterTest, EveryPageOfADocumentInOneFile) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"pages.pdf"_s);
  QtPrinter printer = QtPrinter::ToPdfFile(pdf);
  const QPointF at[] = {{144, 235}, {5, 13}, {48, 59}};
  const PrintOutcome outcome = printer.PrintLabels(
      Document({FramePage(at[0].x(), at[0].y()), FramePage(at[1].x(), at[1].y()),
                FramePage(at[2].x(), at[2].y())}),
      {});
  ASSERT_TRUE(outcome.printed) << outcome.reason.toStdString();
  ASSERT_EQ(testing::PdfPageCount(pdf), 3);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    ExpectFrameAt(pdf, outcome, at[page].x(), at[page].y(), page + 1);
  }
}

// A line wider than its place is set smaller or, past the floor, cut with
// "…": no ink beyond its width, and what is printed is the line's start
// (poppler gives the "…" back as text for some faces only).
TEST(QtPrinterTest, LinesStayWithinTheirWidth) {
  const struct {
    QString text;
    bool whole;  // short enough to print whole (perhaps smaller)
  } cases[] = {
      {u"gabc"_s, true},
      {u"[后坛]03080010000320000001"_s, true},
      {u"https://www.ovital.com/share?lat=21.15&lng=110.3"_s, false},
      {QString(47, QChar(u'电')), false},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const QString pdf = dir.filePath(u"line.pdf"_s);
    LabelPage page;
    page.lines = {{c.text, QPointF(5, 38), 41, 0}};
    QtPrinter printer = QtPrinter::ToPdfFile(pdf);
    const PrintOutcome outcome = printer.PrintLabels(Document({page}), {});
    ASSERT_TRUE(outcome.printed);
    const QImage sheet = RenderPdfPage(pdf, kDpi);
    const QPointF band = SheetMm(outcome, 5, 38);
    const auto ink = DarkBoundsMm(sheet, QRectF(band - QPointF(2, 1), QSizeF(200, 6)), kDpi);
    ASSERT_TRUE(ink.has_value());
    EXPECT_GE(ink->left(), band.x() - kPixelMm);
    EXPECT_LE(ink->right(), SheetMm(outcome, 5 + 41, 38).x());
    const QString text = PdfText(pdf).trimmed();
    if (c.whole) {
      EXPECT_EQ(text, c.text.normalized(QString::NormalizationForm_KC));
    } else {
      const QString whole = c.text.normalized(QString::NormalizationForm_KC);
      QString shown = text;
      if (shown.endsWith(u"..."_s)) shown.chop(3);  // "…" in compatibility form
      EXPECT_GE(shown.size(), 10) << text.toStdString();
      EXPECT_LT(shown.size(), whole.size()) << text.toStdString();
      EXPECT_TRUE(whole.startsWith(shown)) << text.toStdString();
    }
  }
}

TEST(QtPrinterTest, OutlinesLieInsideTheirRectangles) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"outline.pdf"_s);
  LabelPage page;
  page.outlines = {{QRectF(48, 59, 25, 25), u"22"_s}};
  QtPrinter printer = QtPrinter::ToPdfFile(pdf);
  const PrintOutcome outcome = printer.PrintLabels(Document({page}), {});
  ASSERT_TRUE(outcome.printed);
  const QImage sheet = RenderPdfPage(pdf, kDpi);
  const QPointF topLeft = SheetMm(outcome, 48, 59), bottomRight = SheetMm(outcome, 73, 84);
  const auto ink =
      DarkBoundsMm(sheet, QRectF(topLeft - QPointF(3, 3), bottomRight + QPointF(3, 3)), kDpi);
  ASSERT_TRUE(ink.has_value());
  EXPECT_NEAR(ink->left(), topLeft.x(), kPixelMm);
  EXPECT_NEAR(ink->top(), topLeft.y(), kPixelMm);
  EXPECT_NEAR(ink->right(), bottomRight.x(), kPixelMm);
  EXPECT_NEAR(ink->bottom(), bottomRight.y(), kPixelMm);
  // A thin line: the inside is white but for the caption at the centre.
  const QPointF inner = topLeft + QPointF(2, 2);
  EXPECT_FALSE(DarkBoundsMm(sheet, QRectF(inner, QSizeF(5, 5)), kDpi).has_value());
  EXPECT_TRUE(
      DarkBoundsMm(sheet, QRectF((topLeft + bottomRight) / 2 - QPointF(2, 2), QSizeF(4, 4)), kDpi)
          .has_value());
  EXPECT_EQ(PdfText(pdf).trimmed(), u"22"_s);
}

TEST(QtPrinterTest, NoCodeStillPrintsTheLines) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"lines.pdf"_s);
  LabelPage page = FramePage(5, 13);
  page.codes.clear();
  QtPrinter printer = QtPrinter::ToPdfFile(pdf);
  const PrintOutcome outcome = printer.PrintLabels(Document({page}), {});
  ASSERT_TRUE(outcome.printed);
  const QImage sheet = RenderPdfPage(pdf, kDpi);
  const QPointF topLeft = SheetMm(outcome, 5, 13);
  EXPECT_FALSE(DarkBoundsMm(sheet, QRectF(topLeft, QSizeF(25, 24)), kDpi).has_value());
  EXPECT_TRUE(PdfText(pdf).contains(u"gabc"_s));
}

TEST(QtPrinterTest, FailedJobsSayWhy) {
  QtPrinter unwritable = QtPrinter::ToPdfFile(u"/no/such/folder/label.pdf"_s);
  const PrintOutcome failed = unwritable.PrintLabels(Document({FramePage(5, 13)}), {});
  EXPECT_FALSE(failed.printed);
  EXPECT_FALSE(failed.cancelled);
  EXPECT_FALSE(failed.reason.isEmpty());

  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"empty.pdf"_s);
  QtPrinter printer = QtPrinter::ToPdfFile(pdf);
  const PrintOutcome empty = printer.PrintLabels(Document({}), {});
  EXPECT_FALSE(empty.printed);
  EXPECT_FALSE(empty.reason.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(pdf));
}

// Without a default queue the adapter says so; with one, the job reaches
// the spool, drawn where the PDF output draws it; a default queue without
// A4 is refused.
TEST(QtPrinterTest, DefaultPrinterThroughAPrivateCups) {
  if (!testing::PrivateCups::Installed())
    GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
  testing::PrivateCups cups;
  ASSERT_TRUE(cups.Running()) << cups.Error().toStdString();
  QtPrinter printer;
  EXPECT_EQ(printer.NotReadyReason(), u"没有设置默认打印机"_s);
  const PrintOutcome none = printer.PrintLabels(Document({FramePage(5, 13)}), {});
  EXPECT_FALSE(none.printed);
  EXPECT_EQ(none.reason, u"没有设置默认打印机"_s);
  EXPECT_EQ(cups.WaitForJob(500), QString());

  ASSERT_TRUE(cups.AddQueue(u"labels"_s, true)) << cups.Error().toStdString();
  const PrintOutcome outcome = printer.PrintLabels(Document({FramePage(48, 46)}), {});
  ASSERT_TRUE(outcome.printed) << outcome.reason.toStdString();
  const QString job = cups.WaitForJob(30000);
  ASSERT_FALSE(job.isEmpty()) << cups.Error().toStdString();
  EXPECT_EQ(testing::PdfPageCount(job), 1);
  ExpectFrameAt(job, outcome, 48, 46);

  // A default printer without A4 paper prints nothing.
  ASSERT_TRUE(cups.AddQueue(u"letters"_s, true, true)) << cups.Error().toStdString();
  const PrintOutcome letter = printer.PrintLabels(Document({FramePage(5, 13)}), {});
  EXPECT_FALSE(letter.printed);
  EXPECT_EQ(letter.reason, u"默认打印机“letters”不能用A4纸"_s);
  EXPECT_EQ(cups.WaitForJob(500), QString());
}

// pdftotext's own words, not put into compatibility form: what copying or
// searching the printed PDF finds.
QString RawPdfText(const QString& pdf) {
  QProcess text;
  text.start(u"pdftotext"_s, {pdf, u"-"_s});
  if (!text.waitForFinished(60000) || text.exitCode() != 0) return QString();
  return QString::fromUtf8(text.readAllStandardOutput());
}

// The text layer holds the characters the label holds: the CJK faces give
// 片, 页 and 米 the glyphs of the radicals ⽚ (U+2F5A), ⻚ (U+2EDA) and ⽶
// (U+2F76), which Qt's PDF writer used to name them by.  A radical the
// label really holds stays a radical.  Into a PDF file and through the
// default queue of a CUPS scheduler.
TEST(QtPrinterTest, PrintedTextHoldsTheLabelsCharacters) {
  const QString line = u"东片区 页 米"_s;
  LabelPage page;
  page.lines = {
      {line, QPointF(5, 38)}, {u"部首⽚"_s, QPointF(5, 60)}, {u"gabc 1001"_s, QPointF(5, 80)}};
  const auto check = [&](const QString& pdf) {
    const QString text = RawPdfText(pdf);
    EXPECT_TRUE(text.contains(line)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"部首⽚"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"gabc 1001"_s)) << text.toStdString();
    for (const char16_t radical : {u'\u2EDA', u'\u2F76'}) {
      EXPECT_FALSE(text.contains(QChar(radical))) << text.toStdString();
    }
    EXPECT_EQ(text.count(QChar(u'\u2F5A')), 1) << text.toStdString();
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath(u"text.pdf"_s);
  QtPrinter toFile = QtPrinter::ToPdfFile(pdf);
  ASSERT_TRUE(toFile.PrintLabels(Document({page}), {}).printed);
  check(pdf);

  if (!testing::PrivateCups::Installed())
    GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
  testing::PrivateCups cups;
  ASSERT_TRUE(cups.Running()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.AddQueue(u"labels"_s, true)) << cups.Error().toStdString();
  QtPrinter printer;
  EXPECT_EQ(printer.NotReadyReason(), QString());
  ASSERT_TRUE(printer.PrintLabels(Document({page}), {}).printed);
  const QString job = cups.WaitForJob(30000);
  ASSERT_FALSE(job.isEmpty()) << cups.Error().toStdString();
  check(job);
}

// Qt's preview in Chinese with the document's pages; closing it prints
// nothing, its "打印" sends the pages as one job and closes it.  Page set-up
// and orientation are not offered: the cells are laid out for A4 upright.
TEST(QtPrinterTest, PreviewPrintsOnlyOnPrint) {
  if (!testing::PrivateCups::Installed())
    GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
  testing::PrivateCups cups;
  ASSERT_TRUE(cups.Running()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.AddQueue(u"labels"_s, true)) << cups.Error().toStdString();
  QWidget owner;
  owner.show();
  const LabelDocument document =
      Document({FramePage(5, 13), FramePage(144, 235), FramePage(96, 97)});
  QtPrinter printer;

  int pages = 0;
  QString title;
  QStringList buttons;
  QWidget* parent = nullptr;
  testing::WhenPreviewShows([&](QPrintPreviewDialog& dialog) {
    pages = testing::PreviewPageCount(dialog);
    title = dialog.windowTitle();
    buttons = testing::PreviewButtons(dialog);
    parent = dialog.parentWidget();
    dialog.reject();
  });
  const PrintOutcome closed = printer.PrintLabels(document, {true, &owner});
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(title, u"打印预览"_s);
  EXPECT_EQ(parent, &owner);
  EXPECT_TRUE(buttons.contains(u"打印"_s)) << buttons.join(u' ').toStdString();
  EXPECT_TRUE(buttons.contains(u"下一页"_s)) << buttons.join(u' ').toStdString();
  EXPECT_FALSE(buttons.contains(u"打印设置"_s));
  EXPECT_FALSE(buttons.contains(u"横向"_s));
  EXPECT_FALSE(closed.printed);
  EXPECT_TRUE(closed.cancelled);
  EXPECT_EQ(closed.reason, QString());
  EXPECT_EQ(cups.WaitForJob(1000), QString());

  bool clicked = false;
  testing::WhenPreviewShows([&](QPrintPreviewDialog& dialog) {
    clicked = testing::ClickPreviewButton(dialog, u"打印"_s);
  });
  const PrintOutcome printed = printer.PrintLabels(document, {true, &owner});
  EXPECT_TRUE(clicked);
  ASSERT_TRUE(printed.printed) << printed.reason.toStdString();
  const QString job = cups.WaitForJob(30000);
  ASSERT_FALSE(job.isEmpty()) << cups.Error().toStdString();
  ASSERT_EQ(testing::PdfPageCount(job), 3);
  ExpectFrameAt(job, printed, 96, 97, 3);
  EXPECT_EQ(cups.WaitForJob(300), QString());  // one job
}

}  // namespace
}  // namespace kestrune
