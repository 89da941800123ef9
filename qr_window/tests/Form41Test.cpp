// SPDX-License-Identifier: GPL-3.0-or-later
// The QR window in-process: its start state, generation from Text3 and
// Text2, the options reaching the symbol (checked by zxing-cpp on the pixels
// Image1 paints), sizing, the one message, and Esc.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cmath>

#include "FakePlatform.h"
#include "ImageRead.h"
#include "QrWindowOn.h"
#include "Twips.h"

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

// Each test drives a complete Form41 built on fake platform services: it writes to a control or
// clicks one, then looks at the window at once. Results are judged from the module picture Image1
// holds, from the bytes decoded off its painted pixels, or from the messages the fake dialogs
// recorded. Writing Text3 generates a code and empties Text2, whose start text is the marker that
// lets Command1 encode an empty message. A test that needs the marker gone must therefore write
// Text3 first.
class Form41Test : public ::testing::Test {
 protected:
  Form41Test() : form_(NewQrWindowOn(fake_.platform)) {}

  Form41& form() { return *form_; }
  // What Image1 shows on screen, read by an independent decoder.
  std::optional<testing::QrRead> Shown() {
    // grab() paints the widget even while the window is not shown, so a test may call this without
    // Show().
    return testing::ReadQr(form().Image1.Widget()->grab().toImage());
  }
  int ShownVersion() {
    const auto& picture = form().Image1.Picture();
    // A symbol has 4 * version + 17 modules a side, and the picture adds a border of 4 at each
    // edge: a width of 45 gives (45 - 25) / 4 = 5. No picture gives 0, which is no real version.
    return picture ? (picture->width() - 8 - 17) / 4 : 0;
  }

  // Declared before form_, so it exists when the constructor builds the window on its platform and
  // is destroyed only after the window.
  FakePlatform fake_;
  std::unique_ptr<Form41> form_;
};

TEST_F(Form41Test, LoadsWithTheDefaultsAndOnlyThePictureBoxShown) {
  EXPECT_EQ(form().cmb1(0).ListIndex(), 0);
  EXPECT_EQ(form().cmb1(0).Text(), "Automatic");
  EXPECT_EQ(form().cmb1(1).Text(), "M - 15%");
  EXPECT_EQ(form().cmb1(2).Text(), "Automatic");
  EXPECT_EQ(form().cmb1(3).Text(), "ANSI");
  EXPECT_EQ(form().Text2.Text(), "剪贴板→二维码");
  EXPECT_EQ(form().Text3.Text(), "");
  EXPECT_FALSE(form().Image1.Picture());
  EXPECT_TRUE(form().Image1.Visible());
  EXPECT_FALSE(form().Label1.Visible());
  EXPECT_FALSE(form().Command9.Enabled());
  EXPECT_FALSE(form().Command8.Enabled());
  EXPECT_FALSE(form().Command6.Enabled());
  // The window is not shown here, so isVisible() would be false for any child; isHidden() is true
  // only for a widget that was itself hidden.
  for (const Control* hidden : std::initializer_list<const Control*>{
           &form().Text3, &form().Text2, &form().Command1, &form().cmb1(0), &form().cmb1(3),
           &form().Command7, &form().Line1, &form().Label2}) {
    EXPECT_FALSE(hidden->Visible());
    EXPECT_TRUE(hidden->Widget()->isHidden());
  }
  EXPECT_EQ(form().Caption(), "工单号文字转二维码 -  码如果很大很复杂，请全屏再扫");
}

TEST_F(Form41Test, WritingText3ShowsItsAnsiBytesAsACode) {
  form().Show();
  form().Text3.SetText("工作单号-[后坛]03080010000320000001-[后坛]000002");
  const auto shown = Shown();
  ASSERT_TRUE(shown.has_value());
  // Code page 936 takes two bytes for a Chinese character and one for an ASCII character, so 工作单号
  // gives the first eight bytes.
  EXPECT_EQ(shown->bytes,
            "\xB9\xA4\xD7\xF7\xB5\xA5\xBA\xC5-[\xBA\xF3\xCC\xB3]03080010000320000001-"
            "[\xBA\xF3\xCC\xB3]000002");
  EXPECT_EQ(shown->ecLevel, "M");
  EXPECT_TRUE(form().Label1.Visible());
  EXPECT_EQ(form().Text2.Text(), "");  // the clipboard marker is used up
  EXPECT_TRUE(fake_.dialogs->AskedSoFar().empty());
}

TEST_F(Form41Test, Utf8SelectedGivesThreeBytesACharacter) {
  // Chosen before the text, because writing Text3 generates at once. 北京 then takes six bytes and "
  // Beijing" eight, 14 in all.
  form().cmb1(3).SetListIndex(1);
  form().Text3.SetText("北京 Beijing");
  const auto shown = Shown();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->bytes, "北京 Beijing");
}

// A version 40 picture is 177 + 8 = 185 modules wide, so three pixels for each need 555, which is
// why the window is enlarged first. At the other end, version 1 at level L holds 17 bytes, enough
// for the 13 digits.
TEST_F(Form41Test, OptionsReachTheSymbol) {
  const struct {
    int version, level;
    int wantVersion;
    const char* wantLevel;
  } cases[] = {
      {0, 0, 1, "L"},  // automatic: the smallest that fits
      {5, 3, 5, "H"},  // a fixed version and level
      {40, 2, 40, "Q"},
  };
  // zxing-cpp needs three pixels per module for a version 40 symbol.
  form().Window()->resize(700, 700);
  form().Text3.SetText("0308001000032");
  for (const auto& c : cases) {
    // Index 0 is automatic, so a fixed version's index equals the version. The level list has no
    // such entry and runs L, M, Q, H from 0.
    form().cmb1(0).SetListIndex(c.version);
    form().cmb1(1).SetListIndex(c.level);
    form().Command1.Click();
    EXPECT_EQ(ShownVersion(), c.wantVersion);
    const auto shown = Shown();
    ASSERT_TRUE(shown.has_value()) << c.version;
    EXPECT_EQ(shown->ecLevel, c.wantLevel);
    EXPECT_EQ(shown->bytes, "0308001000032");
  }
}

TEST_F(Form41Test, AutomaticMaskIsMaskZero) {
  form().Text3.SetText("0308001000032");
  const auto automatic = form().Image1.Picture();
  form().cmb1(2).SetListIndex(1);  // "0"
  form().Command1.Click();
  const auto zero = form().Image1.Picture();
  form().cmb1(2).SetListIndex(2);  // "1"
  form().Command1.Click();
  const auto one = form().Image1.Picture();
  ASSERT_TRUE(automatic && zero && one);
  // The contents are compared, not the pointers. The inequality below shows that the mask list
  // does change the symbol; without it this equality would prove little.
  EXPECT_EQ(*automatic, *zero);
  EXPECT_NE(*zero, *one);
}

TEST_F(Form41Test, TooLongForVersion40ShowsNoPictureAndNoMessage) {
  form().Text3.SetText("first");
  ASSERT_TRUE(form().Image1.Picture());
  form().Text3.SetText(QString(3000, QChar(u'号')));  // 6000 bytes in code page 936
  EXPECT_FALSE(form().Image1.Picture());
  EXPECT_FALSE(form().Label1.Visible()) << "a scanning hint under no code";
  EXPECT_TRUE(fake_.dialogs->AskedSoFar().empty());
}

TEST_F(Form41Test, EmptyingText3KeepsTheLastPicture) {
  form().Text3.SetText("keep me");
  const auto before = form().Image1.Picture();
  form().Text3.SetText("");
  // Comparing the pointers makes the test fail even if an equal picture were generated anew.
  EXPECT_EQ(form().Image1.Picture(), before);
}

TEST_F(Form41Test, Text2CopiesCoordinatesIntoText3) {
  form().Text3.SetText("clipboard");  // uses up the marker
  const auto before = form().Image1.Picture();
  // Neither an empty text nor the marker counts as coordinates, so both must leave Text3 and the
  // picture alone.
  for (const QString& ignored : {QString(), u"剪贴板→二维码"_s}) {
    form().Text2.SetText(ignored);
    EXPECT_EQ(form().Text3.Text(), "clipboard");
    EXPECT_EQ(form().Image1.Picture(), before);
  }
  form().Text2.SetText("39.9042,116.4074");
  EXPECT_EQ(form().Text3.Text(), "39.9042,116.4074");
  const auto shown = Shown();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->bytes, "39.9042,116.4074");
}

TEST_F(Form41Test, GeneratingNothingWithoutTheMarkerIsTheOneMessage) {
  form().Command1.Click();  // marker present: an empty message is encoded
  EXPECT_TRUE(form().Image1.Picture());
  EXPECT_TRUE(fake_.dialogs->AskedSoFar().empty());

  // The first write uses up the marker in Text2 and the second empties Text3, so the next click
  // finds nothing to encode. The picture of "x" stays, and the refusal must not remove it.
  form().Text3.SetText("x");
  form().Text3.SetText("");
  const auto before = form().Image1.Picture();
  form().Command1.Click();
  ASSERT_EQ(fake_.dialogs->AskedSoFar().size(), 1u);
  const auto& asked = fake_.dialogs->AskedSoFar()[0];
  EXPECT_EQ(asked.prompt, "【错误】有经纬度数值才能生成谷歌URL的二维码！");
  EXPECT_EQ(asked.buttons, MsgBoxButtons::Ok);
  EXPECT_EQ(asked.title, "");  // the program's title
  EXPECT_EQ(form().Image1.Picture(), before);
}

TEST_F(Form41Test, GotFocusSelectsAllOfText3) {
  form().Text3.SetText("ab\r\ncd");
  form().Text3.GotFocus();
  EXPECT_EQ(form().Text3.SelStart(), 0);
  // The line end counts as two characters, CR and LF: 2 + 2 + 2 = 6.
  EXPECT_EQ(form().Text3.SelLength(), 6);
}

TEST_F(Form41Test, PictureBoxFollowsTheClientWidth) {
  form().Show();
  form().Text3.SetText("size");
  EXPECT_EQ(form().Image1.Left(), 120);
  EXPECT_EQ(form().Image1.Top(), 40);
  const int designSide = static_cast<int>(std::nearbyint(form().ScaleWidth())) - 36;
  EXPECT_EQ(form().Image1.Width(), designSide);
  EXPECT_EQ(form().Image1.Height(), designSide);
  // The exact figure holds only at 15 twips per pixel: 468 pixels are 7020 twips, less 36. Other
  // screen densities round to other sizes.
  if (ScreenDpi() == 96) {
    EXPECT_EQ(designSide, 6984);
  }

  form().Window()->resize(900, 700);
  const int side = static_cast<int>(std::nearbyint(form().ScaleWidth())) - 36;
  EXPECT_EQ(form().Image1.Width(), side);
  EXPECT_EQ(form().Image1.Widget()->width(), TwipsToPixels(side));
  const auto shown = Shown();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->bytes, "size");
}

// The picture box is as wide as the window and so reaches below a window
// wider than tall; the code itself stays whole inside the window.
TEST_F(Form41Test, WholeCodeInViewInAWideWindow) {
  form().Show();
  form().Window()->resize(900, 480);
  form().Text3.SetText("工作单号-03080010000320000001");
  // Without this overlap the test would not exercise the cut-off part at all.
  EXPECT_GT(form().Image1.Widget()->geometry().bottom(), form().Window()->height());
  const QImage window = form().Window()->grab().toImage();
  EXPECT_EQ(testing::ReadQrBytes(window), "\xB9\xA4\xD7\xF7\xB5\xA5\xBA\xC5-03080010000320000001");
  // Nothing of the code lies in the rows the window cuts off.
  const QImage box = form().Image1.Widget()->grab().toImage();
  // The box's own rows from this one down lie below the window's bottom edge. Grabbing the box by
  // itself paints them too, so they can be checked for white.
  const int visibleRows = form().Window()->height() - form().Image1.Widget()->y();
  for (int y = visibleRows; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) ASSERT_EQ(qGray(box.pixel(x, y)), 255) << x << "," << y;
  }
}

// The bounding box of the dark pixels of `image` inside `area`.
QRect InkBox(const QImage& image, const QRect& area) {
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// "手机扫描二维码" is seen with every code, small and large, at the window's
// first size, maximised and wide, and it covers no module and no part of the
// quiet zone: the code, found in the window's pixels, still reads.  It stands
// next to the quiet zone, and with large modules its letters are large too.
TEST(Form41HintTest, HintIsSeenBesideOrUnderEveryCode) {
  const struct {
    const char* name;
    QString text;
    int version;
    bool maximised;
    QSize size;  // when not empty, the window's client size
  } cases[] = {
      {"version 1, first size", u"0308001000032"_s, 1, false, {}},
      {"version 1, maximised", u"0308001000032"_s, 1, true, {}},
      {"version 1, wide", u"0308001000032"_s, 1, false, {780, 420}},
      {"version 40, first size", QString(5500, u'7'), 40, false, {}},
      {"version 40, maximised", QString(5500, u'7'), 40, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    Form41 form = QrWindowOn(fake.platform);
    if (c.maximised) {
      form.Window()->showMaximized();
    } else {
      form.Show();
      if (!c.size.isEmpty()) form.Window()->resize(c.size);
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    form.Text3.SetText(c.text);
    QApplication::processEvents();
    ASSERT_TRUE(form.Image1.Picture());
    ASSERT_EQ((form.Image1.Picture()->width() - 8 - 17) / 4, c.version);
    const QImage window =
        form.Window()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);

    // The hint lies wholly inside the window, shown, with ink in it.
    ASSERT_TRUE(form.Label1.Visible());
    const QRect hint = form.Label1.Widget()->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(hint))
        << hint.x() << "," << hint.y() << " " << hint.width() << "x" << hint.height();
    int ink = 0;
    for (int y = hint.top(); y <= hint.bottom(); ++y) {
      for (int x = hint.left(); x <= hint.right(); ++x) ink += qGray(window.pixel(x, y)) < 128;
    }
    EXPECT_GT(ink, 20);

    // The code's dark modules, found outside the hint: their bounding box
    // with four modules of quiet zone around it keeps clear of the hint.
    QRect dark;
    for (int y = 0; y < window.height(); ++y) {
      for (int x = 0; x < window.width(); ++x) {
        if (!hint.contains(x, y) && qGray(window.pixel(x, y)) < 128) dark |= QRect(x, y, 1, 1);
      }
    }
    const int modules = 4 * c.version + 17;
    ASSERT_EQ(dark.width(), dark.height());
    ASSERT_EQ(dark.width() % modules, 0);
    const int scale = dark.width() / modules;
    const QRect withQuietZone = dark.adjusted(-4 * scale, -4 * scale, 4 * scale, 4 * scale);
    EXPECT_FALSE(withQuietZone.intersects(hint));
    // Near the code: a few pixels past the quiet zone, under the code's
    // columns or beside its rows of modules.
    const QRect hintInk = InkBox(window, hint);
    const bool under = hint.top() > withQuietZone.bottom();
    if (under) {
      EXPECT_LE(hint.top() - withQuietZone.bottom(), 8);
      EXPECT_TRUE(hintInk.left() >= dark.left() && hintInk.right() <= dark.right());
    } else {
      EXPECT_LE(hint.left() - withQuietZone.right(), 8);
      EXPECT_TRUE(hintInk.top() >= dark.top() && hintInk.bottom() <= dark.bottom());
    }
    // Legible beside large modules: its letters at least half a module high.
    EXPECT_GE(hintInk.height(), std::min(scale / 2, 3 * 9)) << "modules of " << scale;
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(withQuietZone));
    for (int y = withQuietZone.top(); y <= withQuietZone.bottom(); ++y) {
      for (int x = withQuietZone.left(); x <= withQuietZone.right(); ++x) {
        if (!dark.contains(x, y)) {
          ASSERT_EQ(qGray(window.pixel(x, y)), 255) << x << "," << y;
        }
      }
    }
    // zxing-cpp before 1.4 reads no version-40 code off the screen at all.
    if (c.version == 40 && !testing::ZxingReadsEverySymbol()) continue;
    // zxing-cpp reads no version-40 code at 2 pixels per module: the grab
    // is enlarged without smoothing for it, the same modules at 4.
    const QImage read = scale >= 3 ? window
                                   : window.scaled(window.size() * 2, Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation);
    EXPECT_EQ(testing::ReadQrBytes(read), c.text.toStdString());
  }
}

// The window manager's minimise button minimises it (no strip to come back
// by is needed: the task bar offers it), and the next hand-off shows it again.
TEST_F(Form41Test, MinimisedUntilShownAgain) {
  form().Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form().Window()));
  form().Window()->setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(form().Window()->isMinimized());
  form().Show();
  EXPECT_FALSE(form().Window()->isMinimized());
  EXPECT_TRUE(form().Window()->isVisible());
}

TEST_F(Form41Test, EscUnloadsOtherKeysDoNothing) {
  form().Show();
  QTest::keyClick(form().Window(), Qt::Key_A);
  EXPECT_FALSE(form().IsUnloaded());
  // The Shift modifier must not keep Esc from unloading. The form object outlives the unloading,
  // so its state can still be asked.
  QTest::keyClick(form().Window(), Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(form().IsUnloaded());
  EXPECT_FALSE(form().Window()->isVisible());
}

// A line is 20 UTF-16 units, so the loop stops after 52429 lines, at 1048580 units. The second
// text shows that a refusal leaves nothing behind that blocks the next code.
TEST_F(Form41Test, MegabyteOfTextIsRefusedAndTheWindowGoesOn) {
  QString huge;
  huge.reserve(1 << 20);
  while (huge.size() < (1 << 20)) huge += u"工作单号-0308001000032\r\n"_s;
  form().Text3.SetText(huge);
  EXPECT_FALSE(form().Image1.Picture());
  form().Text3.SetText("after");
  const auto shown = Shown();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->bytes, "after");
}

}  // namespace
}  // namespace kestrune
