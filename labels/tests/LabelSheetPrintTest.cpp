// SPDX-License-Identifier: GPL-3.0-or-later
// Label sheets of the list and the calibration page printed for real, by
// the commands of the main window's menu through the Qt printer: into PDFs
// and through a private CUPS scheduler's default queue, with Qt's preview in
// between.  poppler renders each page at 300 dpi, zxing-cpp reads every
// code off the pixels, and the codes' and outlines' places are measured
// there.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QWidget>

#include "FakePlatform.h"
#include "ImageRead.h"
#include "LabelSheetCommands.h"
#include "LabelSheets.h"
#include "PreviewDriver.h"
#include "PrintedPage.h"
#include "PrivateCups.h"
#include "QtPrinter.h"
#include "QtSettings.h"
#include "RecordingPrinter.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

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
const int kColumnX[] = {5, 48, 96, 144};
const int kRowY[] = {8, 46, 92, 138, 184, 230};

using testing::RecordingPrinter;

// The sheet commands over a real printer and a settings file of their own.
struct Sheets {
  explicit Sheets(QtPrinter qtPrinter, const QString& settingsText = {})
      : printer(std::move(qtPrinter)) {
    QFile file(dir.filePath(u"kestrune.conf"_s));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(u"[General]\n"_s.toUtf8() + settingsText.toUtf8());
    file.close();
    settings = std::make_unique<QtSettings>(file.fileName());
    commands = std::make_unique<LabelSheetCommands>(*fake.dialogs, *settings, printer);
  }
  void PrintList(const QStringList& entries, const QString& cell) {
    fake.dialogs->AnswerInputBox(cell);
    commands->PrintList(entries.join(u"\r\n"_s), &owner);
  }

  QTemporaryDir dir;
  FakePlatform fake;
  RecordingPrinter printer;
  std::unique_ptr<QtSettings> settings;
  QWidget owner;
  std::unique_ptr<LabelSheetCommands> commands;
};

QStringList Entries(int count) {
  QStringList entries;
  for (int i = 1; i <= count; ++i) {
    const QString number = u"0308001000032%1"_s.arg(i, 7, 10, QLatin1Char('0'));
    entries << (i % 3 == 0 ? u"[后坛]"_s + number : number);
  }
  return entries;
}

// "[后坛]" in code page 936, as the QR window encodes it.
std::string Bytes936(const QString& entry) {
  const QString tag = u"[后坛]"_s;
  if (!entry.startsWith(tag)) return entry.toStdString();
  return "[\xBA\xF3\xCC\xB3]" + entry.mid(tag.size()).toStdString();
}

// Millimetres on the sheet of units (x, y) of a frame.
QPointF ToMm(const QRectF& frameMm, double x, double y) {
  return {frameMm.left() + x * frameMm.width() / 210, frameMm.top() + y * frameMm.height() / 297};
}

// The code of `entry` measured on `sheet` at cell origin `at` (units): the
// symbol's dark modules start 4 modules in, at the finder pattern's corner.
// Returns the code's origin in millimetres (quiet zone included).
QPointF ExpectCodeAt(const QImage& sheet, const QRectF& frameMm, QPointF at, const QString& entry) {
  const QPointF from = ToMm(frameMm, at.x() - 2, at.y() - 2);
  const QPointF to = ToMm(frameMm, at.x() + 27, at.y() + 24.8);
  const auto symbol = testing::DarkBoundsMm(sheet, QRectF(from, to), kDpi);
  EXPECT_TRUE(symbol.has_value());
  if (!symbol) return {};
  const QImage crop = testing::CropMm(
      sheet, QRectF(ToMm(frameMm, at.x() - 1, at.y() - 1), ToMm(frameMm, at.x() + 26, at.y() + 26)),
      kDpi);
  const auto read = testing::ReadQr(crop);
  EXPECT_TRUE(read.has_value());
  if (!read) return {};
  EXPECT_EQ(read->bytes, Bytes936(entry));
  EXPECT_EQ(read->ecLevel, "M");
  // Modules across, quiet zone included, as the window's encoder made them.
  const int modules = DefaultCode(entry)->width();
  const double moduleX = 25.0 / modules * frameMm.width() / 210;
  const double moduleY = 25.0 / modules * frameMm.height() / 297;
  const QPointF expected = ToMm(frameMm, at.x(), at.y()) + QPointF(4 * moduleX, 4 * moduleY);
  EXPECT_NEAR(symbol->left(), expected.x(), kEdgeMm);
  EXPECT_NEAR(symbol->top(), expected.y(), kEdgeMm);
  EXPECT_NEAR(symbol->right(), expected.x() + (modules - 8) * moduleX, kPixelMm * 1.5);
  // The entry's line under the code, from its left edge, within its width
  // (the gap before the next column's line left empty).
  const double width = at.x() < 20 ? 41 : 46;
  const auto line = testing::DarkBoundsMm(sheet,
                                          QRectF(ToMm(frameMm, at.x() - 1, at.y() + 25),
                                                 ToMm(frameMm, at.x() + width + 1.5, at.y() + 29)),
                                          kDpi);
  EXPECT_TRUE(line.has_value());
  if (line) {
    EXPECT_GE(line->top(), symbol->bottom());
    EXPECT_GE(line->left(), ToMm(frameMm, at.x(), 0).x() - kPixelMm);
    EXPECT_LE(line->right(), ToMm(frameMm, at.x() + width, 0).x());
  }
  return symbol->topLeft() - QPointF(4 * moduleX, 4 * moduleY);
}

// A sheet of `entries` from cell index `start`, offsets (dx, dy), in
// `pdf`: each page holds its labels and nothing in its other cells.
void ExpectSheet(const QString& pdf, const QRectF& frameMm, const QStringList& entries, int start,
                 int dx, int dy) {
  const int pages = (start + static_cast<int>(entries.size()) + 23) / 24;
  ASSERT_EQ(testing::PdfPageCount(pdf), pages);
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const QImage sheet = testing::RenderPdfPage(pdf, kDpi, page + 1);
    ASSERT_FALSE(sheet.isNull());
    const QString text = testing::PdfText(pdf, page + 1);
    for (int cell = 0; cell < 24; ++cell) {
      const int n = page * 24 + cell - start;
      const QPointF at(kColumnX[cell % 4] + dx, kRowY[cell / 4] + dy);
      const std::string name = std::to_string((cell / 4 + 1) * 10 + cell % 4 + 1);
      SCOPED_TRACE("cell " + name);
      if (n < 0 || n >= entries.size()) {
        EXPECT_FALSE(testing::DarkBoundsMm(sheet,
                                           QRectF(ToMm(frameMm, at.x(), at.y()),
                                                  ToMm(frameMm, at.x() + 25, at.y() + 29)),
                                           kDpi)
                         .has_value());
        continue;
      }
      const QPointF origin = ExpectCodeAt(sheet, frameMm, at, entries[n]);
      EXPECT_TRUE(text.contains(entries[n])) << text.toStdString();
      ::testing::Test::RecordProperty(
          "label_" + std::to_string(n + 1),
          QString::asprintf("page %d cell %s code at %.2f, %.2f mm = %.2f, %.2f units", page + 1,
                            name.c_str(), origin.x(), origin.y(),
                            (origin.x() - frameMm.left()) * 210 / frameMm.width(),
                            (origin.y() - frameMm.top()) * 297 / frameMm.height())
              .toStdString());
    }
  }
}

TEST(LabelSheetPrintTest, ThirtyEntriesFromCell64) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"sheet.pdf"_s);
  Sheets sheets(QtPrinter::ToPdfFile(pdf), u"LabelPreview=false\n"_s);
  const QStringList entries = Entries(30);
  sheets.PrintList(entries, u"64"_s);
  ASSERT_TRUE(sheets.printer.last.printed) << sheets.printer.last.reason.toStdString();
  EXPECT_EQ(sheets.fake.dialogs->AskedSoFar().size(), 1u);  // the cell, nothing more
  ExpectSheet(pdf, sheets.printer.last.frameMm, entries, 23, 0, 5);
}

// The offsets of the settings file move every code by as many units; with
// the paper as the frame a unit is a millimetre of the sheet.
TEST(LabelSheetPrintTest, OffsetsAndFrameFromTheSettingsFile) {
  const struct {
    QString settings;
    int dx, dy;
    bool paper;
  } cases[] = {
      {u"LabelPreview=false\nLabelOffsetX=4\nLabelOffsetY=-3\n"_s, 4, -3, false},
      {u"LabelPreview=false\nLabelFrame=paper\n"_s, 0, 5, true},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.toStdString());
    const QString pdf = dir.filePath(u"offsets.pdf"_s);
    QFile::remove(pdf);
    Sheets sheets(QtPrinter::ToPdfFile(pdf), c.settings);
    const QStringList entries = Entries(5);
    sheets.PrintList(entries, u"11"_s);
    ASSERT_TRUE(sheets.printer.last.printed) << sheets.printer.last.reason.toStdString();
    const QRectF frameMm = sheets.printer.last.frameMm;
    ExpectSheet(pdf, frameMm, entries, 0, c.dx, c.dy);
    if (c.paper) {
      EXPECT_EQ(frameMm, QRectF(0, 0, 210, 297));
      const QImage sheet = testing::RenderPdfPage(pdf, kDpi);
      const QPointF cell11 = ExpectCodeAt(sheet, frameMm, QPointF(5, 13), entries[0]);
      EXPECT_NEAR(cell11.x(), 5.0, 0.2);
      EXPECT_NEAR(cell11.y(), 13.0, 0.2);
    }
  }
}

TEST(LabelSheetPrintTest, CalibrationPageOutlinesTheCells) {
  for (const bool paper : {false, true}) {
    SCOPED_TRACE(paper ? "paper" : "printable");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"calibration.pdf"_s);
    Sheets sheets(QtPrinter::ToPdfFile(pdf),
                  paper ? u"LabelPreview=false\nLabelFrame=paper\n"_s : u"LabelPreview=false\n"_s);
    sheets.commands->PrintCalibration(&sheets.owner);
    ASSERT_TRUE(sheets.printer.last.printed) << sheets.printer.last.reason.toStdString();
    const QRectF frameMm = sheets.printer.last.frameMm;
    ASSERT_EQ(testing::PdfPageCount(pdf), 1);
    const QImage sheet = testing::RenderPdfPage(pdf, kDpi);
    for (int cell = 0; cell < 24; ++cell) {
      SCOPED_TRACE(cell);
      const QPointF at(kColumnX[cell % 4], kRowY[cell / 4] + 5);
      const QPointF topLeft = ToMm(frameMm, at.x(), at.y());
      const QPointF bottomRight = ToMm(frameMm, at.x() + 25, at.y() + 25);
      const auto ink = testing::DarkBoundsMm(
          sheet, QRectF(topLeft - QPointF(2, 2), bottomRight + QPointF(2, 2)), kDpi);
      ASSERT_TRUE(ink.has_value());
      EXPECT_NEAR(ink->left(), topLeft.x(), kEdgeMm);
      EXPECT_NEAR(ink->top(), topLeft.y(), kEdgeMm);
      EXPECT_NEAR(ink->right(), bottomRight.x(), kEdgeMm);
      EXPECT_NEAR(ink->bottom(), bottomRight.y(), kEdgeMm);
    }
    const QString text = testing::PdfText(pdf);
    for (const char* number : {"11", "14", "21", "34", "64"}) {
      EXPECT_TRUE(text.contains(QLatin1String(number))) << number;
    }
    EXPECT_TRUE(text.contains(paper ? u"LabelFrame=paper"_s : u"LabelFrame=printable"_s))
        << text.toStdString();
    // (poppler loses some digits of this line from Qt's PDF text, though
    // they print: the rendered page shows them.)
    EXPECT_TRUE(text.contains(u"LabelOffsetX="_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"LabelOffsetY="_s)) << text.toStdString();
  }
}

// Through the default queue of a private CUPS: the preview shows the three
// pages and, closed, sends nothing; its "打印" sends the sheet as one job.
// Then, without the preview and on the paper's frame, the time from the
// command to the spooled job.
TEST(LabelSheetPrintTest, PreviewThenTheDefaultPrinter) {
  if (!testing::PrivateCups::Installed())
    GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
  testing::PrivateCups cups;
  ASSERT_TRUE(cups.Running()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.AddQueue(u"labels"_s, true)) << cups.Error().toStdString();
  Sheets sheets{QtPrinter()};
  sheets.owner.show();
  const QStringList entries = Entries(30);

  int pages = 0;
  testing::WhenPreviewShows([&](QPrintPreviewDialog& dialog) {
    pages = testing::PreviewPageCount(dialog);
    dialog.reject();
  });
  sheets.PrintList(entries, u"64"_s);
  EXPECT_EQ(pages, 3);
  EXPECT_TRUE(sheets.printer.last.cancelled);
  EXPECT_EQ(sheets.fake.dialogs->AskedSoFar().size(), 1u);  // no message
  EXPECT_EQ(cups.WaitForJob(1000), QString());

  QElapsedTimer fromPrint;
  testing::WhenPreviewShows([&](QPrintPreviewDialog& dialog) {
    fromPrint.start();
    EXPECT_TRUE(testing::ClickPreviewButton(dialog, u"打印"_s));
  });
  sheets.PrintList(entries, u"64"_s);
  ASSERT_TRUE(sheets.printer.last.printed) << sheets.printer.last.reason.toStdString();
  const QString job = cups.WaitForJob(60000);
  ::testing::Test::RecordProperty("preview_print_to_spool_ms",
                                  static_cast<int>(fromPrint.elapsed()));
  ASSERT_FALSE(job.isEmpty()) << cups.Error().toStdString();
  EXPECT_EQ(cups.WaitForJob(300), QString());  // one job
  ExpectSheet(job, sheets.printer.last.frameMm, entries, 23, 0, 5);

  // Straight to the queue, and on the paper's millimetres: cell 11 of
  // page 2 where a pre-cut sheet has it.
  sheets.settings->SetValue(u"LabelPreview"_s, u"false"_s);
  sheets.settings->SetValue(u"LabelFrame"_s, u"paper"_s);
  QElapsedTimer fromClick;
  fromClick.start();
  sheets.PrintList(entries, u"64"_s);
  ASSERT_TRUE(sheets.printer.last.printed) << sheets.printer.last.reason.toStdString();
  const QString direct = cups.WaitForJob(60000);
  ::testing::Test::RecordProperty("click_to_spool_ms", static_cast<int>(fromClick.elapsed()));
  ASSERT_FALSE(direct.isEmpty()) << cups.Error().toStdString();
  EXPECT_EQ(testing::PdfPageCount(direct), 3);
  const QPointF cell11 = ExpectCodeAt(testing::RenderPdfPage(direct, kDpi, 2),
                                      sheets.printer.last.frameMm, QPointF(5, 13), entries[1]);
  EXPECT_NEAR(cell11.x(), 5.0, 0.2);
  EXPECT_NEAR(cell11.y(), 13.0, 0.2);
  ::testing::Test::RecordProperty(
      "paper_cell_11_mm", QString::asprintf("%.2f, %.2f", cell11.x(), cell11.y()).toStdString());
}

}  // namespace
}  // namespace kestrune
