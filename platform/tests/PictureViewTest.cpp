// SPDX-License-Identifier: GPL-3.0-or-later
// The picture on screen: whole pixels per module, centred on white, and
// readable by an independent decoder from the pixels actually painted.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <string>

#include "ImageRead.h"
#include "PictureImage.h"
#include "PictureView.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

// The symbol of `text` as one grey pixel per module.
ModuleImage EncodeText(const std::string& text) {
  // The byte count, not the character count, is passed, so Chinese text goes in as its UTF-8
  // bytes.
  clsQRCode coder;
  const auto symbol = coder.Encode(reinterpret_cast<const std::uint8_t*>(text.data()),
                                   static_cast<std::int32_t>(text.size()), 0, 2, -1);
  // Tests that read the picture assert it is not null first.
  if (!symbol) return nullptr;
  QImage modules(symbol->Width(), symbol->Height(), QImage::Format_Grayscale8);
  // QImage pads each row to a multiple of four bytes, so every row is reached through scanLine.
  for (int y = 0; y < symbol->Height(); ++y)
    for (int x = 0; x < symbol->Width(); ++x)
      modules.scanLine(y)[x] = symbol->At(x, y) == mdlFakeBarCode::kBlack ? 0 : 255;
  return MakeModuleImage(modules);
}

// grab renders the widget into a pixmap, so the tests need no window on screen.
QImage Painted(PictureView& view) {
  return view.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
}

// The name becomes the end of the test's name, so it must be unique and made of characters
// GoogleTest accepts.
struct BoxCase {
  const char* name;
  int width, height;
};

class PictureViewBoxTest : public ::testing::TestWithParam<BoxCase> {};

// Works out the expected colour of every painted pixel from the module picture, then has the
// decoder read the same pixels.
TEST_P(PictureViewBoxTest, EveryModuleIsTheSameWholeNumberOfPixels) {
  const std::string text = "0308001000032000001";
  const auto picture = EncodeText(text);
  ASSERT_TRUE(picture);
  PictureView view(nullptr);
  view.resize(GetParam().width, GetParam().height);
  view.SetPicture(picture);
  const QImage shown = Painted(view);

  const int scale = FitScale(picture->width(), picture->height(), view.width(), view.height());
  ASSERT_GE(scale, 1);
  // Integer division puts an odd spare pixel on the right or bottom. A 37-module picture at scale
  // 4 in the 401 by 150 box is 148 pixels wide, so left is 253 / 2 = 126 and 127 pixels stay on
  // the right.
  const int left = (view.width() - picture->width() * scale) / 2;
  const int top = (view.height() - picture->height() * scale) / 2;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const int mx = (x - left) / scale, my = (y - top) / scale;
      // The tests against left and top are needed because division truncates towards zero: at x =
      // left - 1 and a scale above 1, mx is 0, which would pass for the first module.
      const bool inside = x >= left && y >= top && mx < picture->width() && my < picture->height();
      const int want = inside ? qGray(picture->pixel(mx, my)) : 255;
      // ASSERT stops at the first wrong pixel instead of reporting thousands.
      ASSERT_EQ(qGray(shown.pixel(x, y)), want) << "at " << x << "," << y;
    }
  }
  const auto read = testing::ReadQrBytes(shown);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, text);
}

INSTANTIATE_TEST_SUITE_P(Boxes, PictureViewBoxTest,
                         ::testing::Values(BoxCase{"Square", 300, 300}, BoxCase{"Wide", 401, 150},
                                           BoxCase{"Tall", 97, 333},
                                           BoxCase{"ExactFit", 29 + 8, 29 + 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture is set and then taken away, so this covers clearing the view as well as an empty one.
TEST(PictureViewTest, WithoutAPictureTheParentShowsThrough) {
  QWidget parent;
  parent.resize(100, 100);
  parent.setAutoFillBackground(true);
  QPalette palette;
  palette.setColor(QPalette::Window, Qt::red);
  parent.setPalette(palette);
  PictureView view(&parent);
  view.setGeometry(10, 10, 50, 50);
  view.SetPicture(EncodeText("x"));
  view.SetPicture(nullptr);
  const QImage shown = parent.grab().toImage();
  // This point is (20, 20) within the view, well inside its 50 by 50 area.
  EXPECT_EQ(shown.pixelColor(30, 30), QColor(Qt::red));
}

// The picture has more modules than the box has pixels, so not even one pixel per module fits and
// whole-number scaling cannot apply.
TEST(PictureViewTest, BoxSmallerThanThePictureShowsAllOfIt) {
  const auto picture = EncodeText(std::string(300, 'k'));  // well above 60 modules
  ASSERT_TRUE(picture);
  ASSERT_GT(picture->width(), 60);
  PictureView view(nullptr);
  view.resize(60, 60);
  view.SetPicture(picture);
  const QImage shown = Painted(view);
  // The finder pattern's dark corner is in view: nothing cut off at the top left.
  int darkInCorner = 0;
  // Shrunk to 60 pixels, four light modules take less than four, so the finder pattern has to
  // start within these ten.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) darkInCorner += qGray(shown.pixel(x, y)) < 128;
  EXPECT_GT(darkInCorner, 0);
}

TEST(PictureImageTest, ScaledModulesReadBackAndKeepTheQuietZone) {
  const std::string text = "工作单号";  // UTF-8 bytes, byte mode
  const auto picture = EncodeText(text);
  ASSERT_TRUE(picture);
  const QImage image = ScaleModules(*picture, 8);
  ASSERT_EQ(image.width(), picture->width() * 8);
  // Four modules at 8 pixels each give 32 light pixels down the diagonal from the top left corner.
  for (int i = 0; i < 4 * 8; ++i) EXPECT_EQ(qGray(image.pixel(i, i)), 255);
  const auto read = testing::ReadQrBytes(image);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, text);
}

// The screen's copy is the grey one pixel for pixel, in the backing store's
// format; any other format is refused rather than guessed at.
TEST(PictureImageTest, ScreenFormatHoldsTheSameModules) {
  const auto picture = EncodeText("0308001000032");
  ASSERT_TRUE(picture);
  const QImage grey = ScaleModules(*picture, 3);
  const QImage screen = ScaleModules(*picture, 3, QImage::Format_RGB32);
  ASSERT_EQ(screen.format(), QImage::Format_RGB32);
  ASSERT_EQ(screen.size(), grey.size());
  int differing = 0;
  // pixel() returns a colour in the same form for either format, so the two images compare
  // directly.
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) differing += screen.pixel(x, y) != grey.pixel(x, y);
  EXPECT_EQ(differing, 0);
  // An empty result compares unequal to the text, so a failed read fails here too.
  EXPECT_EQ(testing::ReadQrBytes(screen), "0308001000032");
  EXPECT_TRUE(ScaleModules(*picture, 3, QImage::Format_Mono).isNull());
}

}  // namespace
}  // namespace kestrune
