// SPDX-License-Identifier: GPL-3.0-or-later
// Labels printed for real.  The window's print goes through the Qt printer
// into a PDF, and through the default queue of a CUPS scheduler the test
// starts itself; poppler renders the page at 300 dpi, zxing-cpp reads the
// code off the pixels, and the code's place and size are measured there.
// The preview is left out here (LabelPreview=false): the printer's own
// tests drive it.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>

#include "FakePlatform.h"
#include "ImageRead.h"
#include "PreviewDriver.h"
#include "PrintedPage.h"
#include "PrivateCups.h"
#include "QrWindowOn.h"
#include "QtPrinter.h"
#include "RecordingPrinter.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

constexpr int kDpi = 300;
const QString kLink = u"https://ovital.example/p?lat=39.9042&lng=116.4074"_s;

using testing::RecordingPrinter;

// A window showing the link, with the label's three lines set.
struct LabelWindow {
  explicit LabelWindow(std::shared_ptr<RecordingPrinter> recorder) : printer(std::move(recorder)) {
    fake.platform.printer = printer;
    fake.settings->values.insert(u"LabelPreview"_s, u"false"_s);
    form = NewQrWindowOn(fake.platform);
    form->Text3.SetText(kLink);
    form->wz2 = u"ABC"_s;
    form->userid = u"1001"_s;
    form->username = u"张三"_s;
  }
  void Print(const QString& cell) {
    fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
    fake.dialogs->AnswerInputBox(cell);
    form->Command10.Click();
  }

  FakePlatform fake;
  std::shared_ptr<RecordingPrinter> printer;
  std::unique_ptr<Form41> form;
};

// The printed code of a `modules`-wide picture drawn at `at` (page units)
// measured on the rendered PDF: its bytes, its origin and size in units,
// and ink of the first line just under it.
void ExpectLabelAt(const QString& pdf, const QRectF& areaMm, QPointF at, int modules) {
  const QImage sheet = testing::RenderPdfPage(pdf, kDpi);
  ASSERT_FALSE(sheet.isNull()) << "pdftoppm could not render " << pdf.toStdString();
  const double mmPerUnitX = areaMm.width() / 210, mmPerUnitY = areaMm.height() / 297;
  const auto toMm = [&](double x, double y) {
    return QPointF(areaMm.left() + x * mmPerUnitX, areaMm.top() + y * mmPerUnitY);
  };
  // The symbol's dark modules span modules 4 .. modules - 5 each way.
  const auto symbol = testing::DarkBoundsMm(
      sheet, QRectF(toMm(at.x() - 2, at.y() - 2), toMm(at.x() + 27, at.y() + 24.5)), kDpi);
  ASSERT_TRUE(symbol.has_value());
  const double moduleX = symbol->width() / (modules - 8),
               moduleY = symbol->height() / (modules - 8);
  const double left = (symbol->left() - 4 * moduleX - areaMm.left()) / mmPerUnitX;
  const double top = (symbol->top() - 4 * moduleY - areaMm.top()) / mmPerUnitY;
  EXPECT_NEAR(left, at.x(), 0.5);
  EXPECT_NEAR(top, at.y(), 0.5);
  EXPECT_NEAR(modules * moduleX / mmPerUnitX, 25, 0.5);
  EXPECT_NEAR(modules * moduleY / mmPerUnitY, 25, 0.5);
  ::testing::Test::RecordProperty(
      "code_" + std::to_string(int(at.x())) + "_" + std::to_string(int(at.y())),
      QString::asprintf("at %.2f,%.2f units, %.2f x %.2f units", left, top,
                        modules * moduleX / mmPerUnitX, modules * moduleY / mmPerUnitY)
          .toStdString());
  ::testing::Test::RecordProperty(
      "drawing_area_mm", QString::asprintf("%.2f,%.2f %.2f x %.2f", areaMm.left(), areaMm.top(),
                                           areaMm.width(), areaMm.height())
                             .toStdString());

  const QImage code = testing::CropMm(
      sheet, QRectF(toMm(at.x() - 1, at.y() - 1), toMm(at.x() + 26, at.y() + 26)), kDpi);
  EXPECT_EQ(testing::ReadQrBytes(code), kLink.toStdString());

  // The first line's ink starts below the code, inside its 4-unit band.
  const auto line = testing::DarkBoundsMm(
      sheet, QRectF(toMm(at.x(), at.y() + 25), toMm(at.x() + 25, at.y() + 29)), kDpi);
  ASSERT_TRUE(line.has_value());
  EXPECT_GE(line->top(), symbol->bottom());
  const QString text = testing::PdfText(pdf);
  EXPECT_TRUE(text.contains(u"gabc"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"1001"_s));
  EXPECT_TRUE(text.contains(u"张三"_s));
  // Top to bottom: the first line above the second above the third.
  EXPECT_LT(text.indexOf(u"gabc"_s), text.indexOf(u"1001"_s));
  EXPECT_LT(text.indexOf(u"1001"_s), text.indexOf(u"张三"_s));
}

TEST(LabelPrintTest, PdfOfEachCell) {
  const struct {
    QString cell;
    QPointF at;
  } cases[] = {{u"11"_s, {5, 13}}, {u"64"_s, {144, 235}}, {u"00"_s, {5, 13}}, {u"6"_s, {5, 235}}};
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.toStdString());
    const QString pdf = dir.filePath(c.cell + u".pdf"_s);
    LabelWindow window(std::make_shared<RecordingPrinter>(QtPrinter::ToPdfFile(pdf)));
    window.Print(c.cell);
    ASSERT_TRUE(window.printer->last.printed) << window.printer->last.reason.toStdString();
    EXPECT_EQ(window.form->Caption(), u"打印任务已提交到默认打印机！"_s);
    ExpectLabelAt(pdf, window.printer->last.frameMm, c.at, window.form->Image1.Picture()->width());
  }
}

// Lines of 47 characters stay inside their cell: no ink right of it, none
// over the code, which still reads.
TEST(LabelPrintTest, LongLinesStayInTheirCell) {
  const struct {
    QString cell;
    QPointF at;
    double width;
  } cases[] = {{u"11"_s, {5, 13}, 41}, {u"23"_s, {96, 51}, 46}};
  const QString line = u"https://www.ovital.com/share?lat=21.1500&lng=11"_s;
  ASSERT_EQ(line.size(), 47);
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.toStdString());
    const QString pdf = dir.filePath(c.cell + u".pdf"_s);
    LabelWindow window(std::make_shared<RecordingPrinter>(QtPrinter::ToPdfFile(pdf)));
    window.form->wz2 = line;
    window.form->userid = QString(47, QChar(u'电'));
    window.form->username = u"[后坛]03080010000320000001"_s;
    window.Print(c.cell);
    ASSERT_TRUE(window.printer->last.printed) << window.printer->last.reason.toStdString();
    const QRectF areaMm = window.printer->last.frameMm;
    const auto toMm = [&](double x, double y) {
      return QPointF(areaMm.left() + x * areaMm.width() / 210,
                     areaMm.top() + y * areaMm.height() / 297);
    };
    const QImage sheet = testing::RenderPdfPage(pdf, kDpi);
    ASSERT_FALSE(sheet.isNull());
    // The three lines' band, from the cell's right edge to the page's.
    const QPointF right = toMm(c.at.x() + c.width, c.at.y() + 25);
    EXPECT_FALSE(
        testing::DarkBoundsMm(sheet, QRectF(right, toMm(210, c.at.y() + 40)), kDpi).has_value());
    const auto lines = testing::DarkBoundsMm(
        sheet, QRectF(toMm(c.at.x() - 3, c.at.y() + 25), right + QPointF(0, 15)), kDpi);
    ASSERT_TRUE(lines.has_value());
    EXPECT_GE(lines->top(), toMm(0, c.at.y() + 25).y());
    const QImage code = testing::CropMm(
        sheet, QRectF(toMm(c.at.x() - 1, c.at.y() - 1), toMm(c.at.x() + 26, c.at.y() + 26)), kDpi);
    EXPECT_EQ(testing::ReadQrBytes(code), kLink.toStdString());
    // Shrunk, the work order stays whole; the others are cut.
    const QString text = testing::PdfText(pdf);
    EXPECT_TRUE(text.contains(u"https://www.ovital.com"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(line)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"[后坛]03080010000320000001"_s)) << text.toStdString();
  }
}

// The window closed by its timer while the preview is open: the preview
// goes with it, nothing prints and nothing changes.
TEST(LabelPrintTest, WindowClosedUnderThePreview) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"closed.pdf"_s);
  LabelWindow window(std::make_shared<RecordingPrinter>(QtPrinter::ToPdfFile(pdf)));
  window.fake.settings->values.remove(u"LabelPreview"_s);
  window.form->Show();
  const QString caption = window.form->Caption();
  bool shown = false;
  testing::WhenPreviewShows([&](QPrintPreviewDialog&) {
    shown = true;
    window.form->Unload();
  });
  window.Print(u"11"_s);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(window.form->IsUnloaded());
  EXPECT_TRUE(window.printer->last.cancelled);
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_EQ(window.form->wz2, u"ABC"_s);
  EXPECT_EQ(window.form->Caption(), caption);
  EXPECT_EQ(window.fake.dialogs->AskedSoFar().size(), 2u);  // no message
}

// Through the real default-printer path: first with no default queue (the
// message before any question, nothing changed), then with one, whose
// spooled job is the page.
TEST(LabelPrintTest, DefaultPrinterOfAPrivateCups) {
  if (!testing::PrivateCups::Installed())
    GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
  testing::PrivateCups cups;
  ASSERT_TRUE(cups.Running()) << cups.Error().toStdString();
  LabelWindow window(std::make_shared<RecordingPrinter>(QtPrinter()));
  const QString caption = window.form->Caption();
  window.form->Command10.Click();
  const auto& asked = window.fake.dialogs->AskedSoFar();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].prompt, u"二维码标签没有打印：没有设置默认打印机"_s);
  EXPECT_EQ(asked[0].icon, MsgBoxIcon::Exclamation);
  EXPECT_EQ(window.form->wz2, u"ABC"_s);
  EXPECT_EQ(window.form->Caption(), caption);

  ASSERT_TRUE(cups.AddQueue(u"labels"_s, true)) << cups.Error().toStdString();
  QElapsedTimer spooled;
  spooled.start();
  window.Print(u"64"_s);
  ASSERT_TRUE(window.printer->last.printed) << window.printer->last.reason.toStdString();
  const QString job = cups.WaitForJob(60000);
  ::testing::Test::RecordProperty("spooled_ms", static_cast<int>(spooled.elapsed()));
  ASSERT_FALSE(job.isEmpty()) << cups.Error().toStdString();
  EXPECT_EQ(window.form->Caption(), u"打印任务已提交到默认打印机！"_s);
  EXPECT_EQ(window.form->wz2, u"gabc"_s);
  ExpectLabelAt(job, window.printer->last.frameMm, {144, 235},
                window.form->Image1.Picture()->width());
  EXPECT_EQ(cups.WaitForJob(300), QString());  // one job
}

}  // namespace
}  // namespace kestrune
