// SPDX-License-Identifier: GPL-3.0-or-later
// The QR window unloaded by the main window's Timer2 while a real Qt dialog
// is open on it: the dialog is cancelled, the handler that opened it returns
// into a window that is still there, and the program runs on with the list
// as it was.  Scripted dialogs cannot show this: only a real dialog runs an
// event loop of its own under which the window goes away.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

#include "ActiveWindow.h"
#include "FakePlatform.h"
#include "Form1.h"
#include "QtDialogs.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

struct Case {
  const char* name;
  std::function<void(Dialogs&)> open;  // opens one dialog and waits for it
};

TEST(UnloadUnderDialogTest, TimerUnloadsTheQrWindowUnderARealDialog) {
  const Case cases[] = {
      {"save dialog",
       [](Dialogs& d) {
         EXPECT_EQ(d.SaveFileName(u"保存二维码图片"_s, u"/tmp/二维码.png"_s, u"PNG (*.png)"_s),
                   QString());
       }},
      {"message box",
       [](Dialogs& d) {
         EXPECT_EQ(d.MsgBox(u"继续？"_s, MsgBoxButtons::YesNo), MsgBoxResult::No);
       }},
      {"input box", [](Dialogs& d) { EXPECT_EQ(d.InputBox(u"?"_s, u"t"_s, u"x"_s), QString()); }},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    Platform platform = fake.platform;
    platform.dialogs = std::make_shared<QtDialogs>();
    Form1 form(platform);
    form.Show();
    form.Text1.SetText(u"[后坛]03080010000320000001"_s);
    fake.clipboard->SetText(u"0308001000032"_s);
    form.Command6.Click();
    Form41* qr = form.QrWindow().IfLoaded();
    ASSERT_NE(qr, nullptr) << c.name;
    testing::SetActiveWindow(qr->Window());

    bool ticked = false;
    bool dialogSeen = false;
    bool onTheQrWindow = false;
    QTimer::singleShot(300, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      dialogSeen = dialog != nullptr;
      onTheQrWindow = dialog && dialog->parentWidget() == qr->Window();
      ticked = true;
      form.Timer2.Tick();
    });
    // Should the dialog not be cancelled, the test must not hang.
    QTimer::singleShot(10000, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    c.open(*platform.dialogs);
    EXPECT_TRUE(ticked) << c.name;
    EXPECT_TRUE(dialogSeen) << c.name << ": no dialog was open when the timer ran";
    EXPECT_TRUE(onTheQrWindow) << c.name << ": the dialog did not belong to the QR window";
    // Back in the handler: the window is unloaded but still there to touch.
    EXPECT_TRUE(qr->IsUnloaded()) << c.name;
    EXPECT_EQ(qr->Text3.Text(), u"0308001000032"_s) << c.name;
    EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr) << c.name;
    QApplication::processEvents();
    EXPECT_EQ(form.Text1.Text(), u"[后坛]03080010000320000001"_s) << c.name;
    // The program goes on: a later hand-off loads the window afresh.
    form.Command6.Click();
    ASSERT_NE(form.QrWindow().IfLoaded(), nullptr) << c.name;
    EXPECT_TRUE(form.QrWindow().IfLoaded()->Window()->isVisible()) << c.name;
  }
}

}  // namespace
}  // namespace kestrune
