// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-off to the QR window and back, and the whole road end to end:
// the list built with the keypad and the add button, copied with Check3
// ticked, shown by the QR window, and read by zxing-cpp off the pixels
// Image1 paints.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "Form1.h"
#include "ImageRead.h"
#include "MainWindowUnderTest.h"
#include "QrWindowMenu.h"

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

class HandOffTest : public ::testing::Test, public MainWindowUnderTest {
 protected:
  std::optional<std::string> ShownBytes() {
    Form41* qr = form.QrWindow().IfLoaded();
    if (!qr) return std::nullopt;
    return testing::ReadQrBytes(qr->Image1.Widget()->grab().toImage());
  }
};

TEST_F(HandOffTest, EmptyClipboardChangesNothing) {
  form.Command6.Click();
  EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr);
  EXPECT_GT(form.Top(), 0);
  EXPECT_FALSE(form.Timer2.Enabled());
}

TEST_F(HandOffTest, ShowsTheClipboardAndDocks) {
  fake.clipboard->SetText("0308001000032");
  form.Command6.Click();
  Form41* qr = form.QrWindow().IfLoaded();
  ASSERT_NE(qr, nullptr);
  EXPECT_TRUE(qr->Window()->isVisible());
  EXPECT_EQ(qr->Text3.Text(), "0308001000032");
  EXPECT_TRUE(qr->Label1.Visible());
  EXPECT_EQ(qr->Text2.Text(), "");
  EXPECT_EQ(qr->cmb1(1).ListIndex(), 1);
  EXPECT_EQ(ShownBytes(), "0308001000032");
  EXPECT_TRUE(form.Timer2.Enabled());
  ExpectDocked();
}

TEST_F(HandOffTest, Timer2ClosesTheQrWindowOnceAndALaterHandOffStartsAfresh) {
  fake.clipboard->SetText("first");
  form.Command6.Click();
  form.QrWindow().IfLoaded()->cmb1(1).SetListIndex(3);
  form.Timer2.Tick();
  EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr);
  EXPECT_FALSE(form.Timer2.Enabled());
  form.Timer2.Tick();  // already closed: nothing more, nothing loaded
  EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr);
  QApplication::processEvents();

  form.Command6.Click();
  Form41* qr = form.QrWindow().IfLoaded();
  ASSERT_NE(qr, nullptr);
  EXPECT_EQ(qr->cmb1(1).ListIndex(), 1);  // the default level again
  EXPECT_EQ(ShownBytes(), "first");
}

// A worker paging through a long text keeps the window past the minute;
// Esc and the close box still close it, and each hand-off gets the minute.
TEST_F(HandOffTest, KeptShownTheWindowOutlivesTimer2UntilClosedOrHandedANewText) {
  const struct {
    const char* name;
    std::function<void(Form41&)> close;  // none: a new hand-off instead
  } cases[] = {
      {"Esc", [](Form41& qr) { QTest::keyClick(qr.Window(), Qt::Key_Escape); }},
      {"close box", [](Form41& qr) { qr.Window()->close(); }},
      {"new hand-off", {}},
  };
  for (const auto& c : cases) {
    fake.clipboard->SetText(c.name);
    form.Command6.Click();
    Form41* qr = form.QrWindow().IfLoaded();
    ASSERT_NE(qr, nullptr) << c.name;
    qr->Menu().Sections()[0][2].run();  // "保持显示"
    ASSERT_TRUE(qr->KeepShown()) << c.name;
    form.Timer2.Tick();
    EXPECT_EQ(form.QrWindow().IfLoaded(), qr) << c.name;
    EXPECT_TRUE(qr->Window()->isVisible()) << c.name;
    EXPECT_FALSE(form.Timer2.Enabled()) << c.name;
    if (c.close) {
      c.close(*qr);
      EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr) << c.name;
    } else {
      form.Command6.Click();
      ASSERT_EQ(form.QrWindow().IfLoaded(), qr) << c.name;
      EXPECT_FALSE(qr->KeepShown()) << c.name;
      form.Timer2.Tick();
      EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr) << c.name;
    }
    QApplication::processEvents();
  }
}

TEST_F(HandOffTest, EscClosesTheQrWindowAndTheNextHandOffLoadsItAgain) {
  fake.clipboard->SetText("esc");
  form.Command6.Click();
  Form41* qr = form.QrWindow().IfLoaded();
  ASSERT_NE(qr, nullptr);
  qr->cmb1(3).SetListIndex(1);
  QTest::keyClick(qr->Window(), Qt::Key_Escape);
  EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr);
  QApplication::processEvents();
  form.Command6.Click();
  ASSERT_NE(form.QrWindow().IfLoaded(), nullptr);
  EXPECT_EQ(form.QrWindow().IfLoaded()->cmb1(3).ListIndex(), 0);
  EXPECT_EQ(form.QrWindow().IfLoaded()->Text2.Text(), "");
}

// With the QR window built ahead of every hand-off, as the program keeps
// it, each way of closing it still brings back a window with the options at
// their defaults, Text3 empty and Text2 holding the clipboard marker until
// the next hand-off writes it.
TEST_F(HandOffTest, PreparedQrWindowIsFreshAfterEveryWayOfClosingIt) {
  struct Close {
    const char* name;
    std::function<void(Form41&)> close;
  };
  const Close closes[] = {
      {"Timer2", [&](Form41&) { form.Timer2.Tick(); }},
      {"Esc", [](Form41& qr) { QTest::keyClick(qr.Window(), Qt::Key_Escape); }},
      {"close box", [](Form41& qr) { qr.Window()->close(); }},
  };
  form.QrWindow().KeepOnePrepared();
  form.QrWindow().Prepare();
  for (const Close& c : closes) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(form.QrWindow().Prepared());
    ASSERT_EQ(form.QrWindow().IfLoaded(), nullptr);
    const QString text = u"0308001000032 "_s + QString::fromLatin1(c.name);
    fake.clipboard->SetText(text);
    form.Command6.Click();
    Form41* qr = form.QrWindow().IfLoaded();
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->Window()->isVisible());
    EXPECT_EQ(ShownBytes(), text.toStdString());
    EXPECT_EQ(qr->Text2.Text(), "");
    qr->cmb1(0).SetListIndex(5);
    qr->cmb1(1).SetListIndex(3);
    qr->cmb1(2).SetListIndex(4);
    qr->cmb1(3).SetListIndex(1);
    qr->allcopy = u"page|||page"_s;
    c.close(*qr);
    EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr);
    QApplication::processEvents();  // the closed one goes, a fresh one is built

    ASSERT_TRUE(form.QrWindow().Prepared());
    Form41& next = form.QrWindow().Get();
    EXPECT_EQ(next.Text3.Text(), "");
    EXPECT_EQ(next.Text2.Text(), "剪贴板→二维码");
    EXPECT_EQ(next.allcopy, "");
    EXPECT_FALSE(next.Label1.Visible());
    EXPECT_EQ(next.Image1.Picture(), nullptr);
    EXPECT_EQ(next.cmb1(0).ListIndex(), 0);
    EXPECT_EQ(next.cmb1(1).ListIndex(), 1);
    EXPECT_EQ(next.cmb1(2).ListIndex(), 0);
    EXPECT_EQ(next.cmb1(3).ListIndex(), 0);
    EXPECT_FALSE(next.Window()->isVisible());
    next.Unload();  // referenced but never shown: the next round prepares again
    QApplication::processEvents();
  }
}

// The minute runs on under the save dialog of the picture's menu: the
// window goes while the dialog is up, and the save still happens.
TEST_F(HandOffTest, QrWindowClosingUnderItsSaveDialog) {
  fake.clipboard->SetText("saved after close");
  form.Command6.Click();
  QTemporaryDir folder;
  fake.dialogs->AnswerSaveFileName(folder.filePath("code.png"));
  fake.dialogs->WhileNextDialogIsUp([&] {
    form.Timer2.Tick();
    QApplication::processEvents();  // the closed window is destroyed now
  });
  form.QrWindow().IfLoaded()->Menu().SavePicture();
  EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr);
  EXPECT_EQ(testing::ReadQrBytes(QImage(folder.filePath("code.png"))), "saved after close");
}

TEST_F(HandOffTest, CopiedListReadsBackFromTheScreenInCodePage936AndUtf8) {
  // The number box starts at "0308001000032": seven keypad digits make 20.
  for (int digit : {0, 0, 0, 0, 0, 0, 1})
    QTest::mouseClick(form.Command2(digit).Widget(), Qt::LeftButton);
  fake.dialogs->AnswerInputBox("后坛");  // the offered district, accepted
  QTest::mouseClick(form.Command3.Widget(), Qt::LeftButton);
  for (int digit : {0, 0, 0, 0, 0, 2})
    QTest::mouseClick(form.Command2(digit).Widget(), Qt::LeftButton);
  fake.dialogs->AnswerInputBox("后坛");
  QTest::mouseClick(form.Command3.Widget(), Qt::LeftButton);
  EXPECT_EQ(form.Label2.Caption(), "2");
  QTest::mouseClick(form.Check3.Widget(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(form.Check3.Value(), 1);
  QTest::mouseClick(form.Command4.Widget(), Qt::LeftButton);

  const QString list = u"工作单号-[后坛]03080010000320000001-[后坛]000002"_s;
  EXPECT_EQ(fake.clipboard->GetText(), list);
  // 工 B9A4, 作 D7F7, 单 B5A5, 号 BAC5, 后 BAF3, 坛 CCB3 in code page 936.
  EXPECT_EQ(ShownBytes(),
            "\xB9\xA4\xD7\xF7\xB5\xA5\xBA\xC5-[\xBA\xF3\xCC\xB3]03080010000320000001-"
            "[\xBA\xF3\xCC\xB3]000002");
  ExpectDocked();
  EXPECT_EQ(form.Text1.Text(), "");

  Form41* qr = form.QrWindow().IfLoaded();
  ASSERT_NE(qr, nullptr);
  qr->cmb1(3).SetListIndex(1);  // "UTF-8"
  qr->Command1.Click();
  EXPECT_EQ(ShownBytes(), list.toStdString());
  EXPECT_TRUE(fake.dialogs->AllAnswered());
}

}  // namespace
}  // namespace kestrune
