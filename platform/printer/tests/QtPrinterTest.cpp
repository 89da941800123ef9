// SPDX-License-Identifier: GPL-3.0-or-later
// The printer adapter writing real pages: a PDF through Qt's PDF output and
// a job through a private CUPS scheduler's default queue, each rendered by
// poppler and measured on the pixels.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>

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

// A code of 5 x 5 modules, dark but for the centre, and a CJK line below.
LabelPage FramePage(double x, double y) {
  QImage code(5, 5, QImage::Format_Grayscale8);
  code.fill(0);
  code.setPixel(2, 2, qRgb(255, 255, 255));
  LabelPage page;
  page.code = code;
  page.codeRect = QRectF(x, y, 25, 25);
  page.fontFamily = u"宋体"_s;
  page.lines = {{u"gabc"_s, QPointF(x, y + 25)}, {u"工单号"_s, QPointF(x, y + 29)}};
  return page;
}

// Where page units (x, y) lie on the sheet, in millimetres.
QPointF SheetMm(const PrintOutcome& outcome, double x, double y) {
  const QRectF& area = outcome.drawingAreaMm;
  return {area.left() + x * area.width() / 210, area.top() + y * area.height() / 297};
}

// The square printed for FramePage(x, y) measured on the rendered sheet.
void ExpectFrameAt(const QString& pdf, const PrintOutcome& outcome, double x, double y) {
  const QImage sheet = RenderPdfPage(pdf, kDpi);
  ASSERT_FALSE(sheet.isNull()) << "pdftoppm could not render " << pdf.toStdString();
  EXPECT_NEAR(sheet.width() * 25.4 / kDpi, 210, 0.5);  // an A4 sheet
  EXPECT_NEAR(sheet.height() * 25.4 / kDpi, 297, 0.5);
  const QPointF topLeft = SheetMm(outcome, x, y);
  const QPointF bottomRight = SheetMm(outcome, x + 25, y + 25);
  // Just above the text: the code alone.
  const auto square =
      DarkBoundsMm(sheet, QRectF(topLeft - QPointF(3, 3), bottomRight - QPointF(-3, 0.3)), kDpi);
  ASSERT_TRUE(square.has_value());
  const double pixel = 25.4 / kDpi;
  EXPECT_NEAR(square->left(), topLeft.x(), pixel);
  EXPECT_NEAR(square->top(), topLeft.y(), pixel);
  EXPECT_NEAR(square->right(), bottomRight.x(), pixel);
  // The white centre module is a hole of one fifth.
  const QPointF centre = (topLeft + bottomRight) / 2;
  const QImage hole = CropMm(sheet, QRectF(centre - QPointF(2, 2), QSizeF(4, 4)), kDpi);
  EXPECT_EQ(hole.pixelColor(hole.width() / 2, hole.height() / 2).value(), 255);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(u"gabc"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"工单号"_s)) << text.toStdString();
}

TEST(QtPrinterTest, PdfPlacesTheUnitsOverThePrintableArea) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"label.pdf"_s);
  QtPrinter printer = QtPrinter::ToPdfFile(pdf);
  const PrintOutcome outcome = printer.PrintLabelPage(FramePage(144, 235));
  ASSERT_TRUE(outcome.printed) << outcome.reason.toStdString();
  // The drawing area lies on the sheet and covers nearly all of it.
  const QRectF sheet(0, 0, 210, 297);
  EXPECT_TRUE(sheet.contains(outcome.drawingAreaMm));
  EXPECT_GT(outcome.drawingAreaMm.width(), 180);
  ExpectFrameAt(pdf, outcome, 144, 235);
}

TEST(QtPrinterTest, NoCodeStillPrintsTheLines) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"lines.pdf"_s);
  LabelPage page = FramePage(5, 13);
  page.code = QImage();
  QtPrinter printer = QtPrinter::ToPdfFile(pdf);
  const PrintOutcome outcome = printer.PrintLabelPage(page);
  ASSERT_TRUE(outcome.printed);
  const QImage sheet = RenderPdfPage(pdf, kDpi);
  const QPointF topLeft = SheetMm(outcome, 5, 13);
  EXPECT_FALSE(DarkBoundsMm(sheet, QRectF(topLeft, QSizeF(25, 24)), kDpi).has_value());
  EXPECT_TRUE(PdfText(pdf).contains(u"gabc"_s));
}

TEST(QtPrinterTest, UnwritablePdfIsAFailedJob) {
  QtPrinter printer = QtPrinter::ToPdfFile(u"/no/such/folder/label.pdf"_s);
  const PrintOutcome outcome = printer.PrintLabelPage(FramePage(5, 13));
  EXPECT_FALSE(outcome.printed);
  EXPECT_FALSE(outcome.reason.isEmpty());
}

// Without a default queue the adapter says so; with one, the job reaches
// the spool as one page, drawn where the PDF output draws it; a default
// queue without A4 is refused.
TEST(QtPrinterTest, DefaultPrinterThroughAPrivateCups) {
  if (!testing::PrivateCups::Installed())
    GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
  testing::PrivateCups cups;
  ASSERT_TRUE(cups.Running()) << cups.Error().toStdString();
  QtPrinter printer;
  const PrintOutcome none = printer.PrintLabelPage(FramePage(5, 13));
  EXPECT_FALSE(none.printed);
  EXPECT_EQ(none.reason, u"没有设置默认打印机"_s);
  EXPECT_EQ(cups.WaitForJob(500), QString());

  ASSERT_TRUE(cups.AddQueue(u"labels"_s, true)) << cups.Error().toStdString();
  const PrintOutcome outcome = printer.PrintLabelPage(FramePage(48, 46));
  ASSERT_TRUE(outcome.printed) << outcome.reason.toStdString();
  const QString job = cups.WaitForJob(30000);
  ASSERT_FALSE(job.isEmpty()) << cups.Error().toStdString();
  ExpectFrameAt(job, outcome, 48, 46);

  // A default printer without A4 paper prints nothing.
  ASSERT_TRUE(cups.AddQueue(u"letters"_s, true, true)) << cups.Error().toStdString();
  const PrintOutcome letter = printer.PrintLabelPage(FramePage(5, 13));
  EXPECT_FALSE(letter.printed);
  EXPECT_EQ(letter.reason, u"默认打印机“letters”不能用A4纸"_s);
  EXPECT_EQ(cups.WaitForJob(500), QString());
}

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  kestrune::testing::PrivateCups::ReserveServer();
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
