// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in-process with scripted dialogs: its placement states
// (auto-dock, Top 0, close, exit with and without "no.txt", hover), the
// handlers that stop the auto-dock, the number box, add and copy.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <functional>

#include "FakePlatform.h"
#include "Form1.h"
#include "MainWindowUnderTest.h"
#include "Twips.h"

namespace kestrune {
namespace {

// Drives a shown main window over fake platform services and checks its state after each step. A
// TEST_F case gets its own fakes and form from the fixture's base, while the table test builds a
// new window per row. Actions go in through Click, SetText, SetValue or real Qt events, and
// results are read from the form's properties and from what the fakes recorded. The tests tick
// Timer1 by hand instead of waiting out its interval. An answer for a scripted dialog is queued
// before the action that opens the dialog.
class Form1Test : public ::testing::Test, public MainWindowUnderTest {};

TEST_F(Form1Test, StartsShownWithItsDesignAndTheAutoDockRunning) {
  EXPECT_EQ(form.Caption(), "Kestrune - 切换为ALT+TAB 或者 CTRL+ESC       - Design by Harrowmede");
  EXPECT_TRUE(form.Window()->windowFlags() & Qt::WindowStaysOnTopHint);
  // Minimising docks it: the window manager minimises only a window that
  // offers it.
  EXPECT_TRUE(form.Window()->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form.Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 10000);
  EXPECT_FALSE(form.Timer2.Enabled());
  EXPECT_EQ(form.Timer2.Interval(), 60000);
  EXPECT_EQ(form.Combo1.Text(), "0308001000032");
  EXPECT_EQ(form.Combo1.List(0), "0308001000032");
  EXPECT_EQ(form.Label2.Caption(), "0");
  EXPECT_EQ(form.gongb, "后坛");
  EXPECT_EQ(form.gdtxt, "工作单号");
  EXPECT_EQ((std::vector<int>{form.Check4.Value(), form.Check2.Value(), form.Check1.Value(),
                              form.Check3.Value()}),
            (std::vector<int>{1, 1, 1, 0}));
  EXPECT_FALSE(form.Label3.Visible());
  EXPECT_EQ(form.Window()->geometry().topLeft(), QPoint(TwipsToPixels(930), TwipsToPixels(975)));
  EXPECT_GT(form.Top(), 0);
}

TEST_F(Form1Test, AsksForSongAndGetsAnInstalledCjkFace) {
  for (const Control* control : std::initializer_list<const Control*>{
           &form.Label1, &form.Combo1, &form.Text1, &form.Command1, &form.Command2(5)}) {
    const QFont font = control->Widget()->font();
    // QFont gives back the family that was asked for, QFontInfo the face that was really matched,
    // so the two may differ.
    EXPECT_EQ(font.family(), "宋体");
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(QFontInfo(font).family().contains("CJK")) << QFontInfo(font).family().toStdString();
  }
  // Both sizes are exact in binary, so comparing with == is sound.
  EXPECT_EQ(form.Label1.Widget()->font().pointSizeF(), 21.75);
  EXPECT_EQ(form.Text1.Widget()->font().pointSizeF(), 15.75);
}

TEST(Form1AutoDockTest, DocksAfterTheTickUnlessAListedHandlerStoppedIt) {
  const struct {
    const char* name;
    std::function<void(MainWindowUnderTest&)> act;
    bool staysShown;
  } cases[] = {
      {"nothing", [](MainWindowUnderTest&) {}, false},
      {"DEL", [](MainWindowUnderTest& w) { w.form.Command7.Click(); }, false},
      {"list click", [](MainWindowUnderTest& w) { w.form.Text1.Click(); }, true},
      {"number box choice", [](MainWindowUnderTest& w) { w.form.Combo1.Click(); }, true},
      {"backspace", [](MainWindowUnderTest& w) { w.form.Command1.Click(); }, true},
      {"digit 0", [](MainWindowUnderTest& w) { w.form.Command2(0).Click(); }, true},
      {"digit 9", [](MainWindowUnderTest& w) { w.form.Command2(9).Click(); }, true},
      {"add", [](MainWindowUnderTest& w) { w.AddNumber("03080010000320000001", "后坛"); }, true},
      {"copy", [](MainWindowUnderTest& w) { w.form.Command4.Click(); }, true},
  };
  for (const auto& c : cases) {
    // A new window per row, because a stopped timer or a docked window would carry over into the
    // next case.
    MainWindowUnderTest window;
    c.act(window);
    // If the action stopped the timer, this does nothing and Top stays positive; otherwise the
    // tick docks the window.
    MainWindowUnderTest::TickIfRunning(window.form.Timer1);
    EXPECT_FALSE(window.form.Timer1.Enabled()) << c.name;  // it fires once at most
    if (c.staysShown) {
      EXPECT_GT(window.form.Top(), 0) << c.name;
    } else {
      window.ExpectDocked();
    }
  }
}

TEST_F(Form1Test, TopExactlyZeroStaysWhereItIs) {
  form.Window()->move(TwipsToPixels(2000), 0);  // dragged against the top edge
  const QRect before = form.Window()->frameGeometry();
  // No handler has stopped the timer, so the tick really runs here and must still leave the window
  // alone.
  TickIfRunning(form.Timer1);
  EXPECT_EQ(form.Top(), 0);
  EXPECT_EQ(form.Window()->frameGeometry(), before);
}

TEST_F(Form1Test, CloseDocksAndKeepsTheList) {
  AddNumber("03080010000320000001", "后坛");
  form.Window()->close();
  EXPECT_FALSE(form.IsUnloaded());
  ExpectDocked();
  // The add had already stopped the timer; docking by the close box must not start it again.
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_EQ(form.Text1.Text(), "[后坛]03080010000320000001");
  EXPECT_EQ(form.Label2.Caption(), "1");
  EXPECT_EQ(fake.appFolder->Ends(), 0);
}

TEST_F(Form1Test, ExitEndsUnlessNoTxtIsNextToTheProgram) {
  fake.appFolder->PutFile("no.txt");
  form.Command5.Click();
  EXPECT_EQ(fake.appFolder->Ends(), 0);
  ExpectDocked();

  // Bring the window back first: still docked, it would have Top -850 and the last check could not
  // show that ending leaves it in place.
  HoverStrip();
  fake.appFolder->RemoveFile("no.txt");
  form.Command5.Click();
  EXPECT_EQ(fake.appFolder->Ends(), 1);
  EXPECT_EQ(form.Top(), 520);  // ending moves nothing
}

TEST_F(Form1Test, HoverOverTheDockedStripRestores) {
  const QRect shown = form.Window()->frameGeometry();
  HoverStrip();  // shown: nothing happens
  EXPECT_EQ(form.Window()->frameGeometry(), shown);
  form.DockMainWindow();
  // A window manager that will not put a window above the screen edge.
  form.Window()->move(0, 0);
  HoverStrip();
  // The restore goes to a fixed place, not back to the 930, 975 twips where the window started.
  EXPECT_EQ(form.Left(), 0);
  EXPECT_EQ(form.Top(), 520);
  EXPECT_EQ(form.Width(), 11550);
  EXPECT_EQ(form.Height(), 7770);
  EXPECT_EQ(form.Window()->frameGeometry(),
            QRect(0, TwipsToPixels(520), TwipsToPixels(11550), TwipsToPixels(7770)));
  EXPECT_TRUE(form.Window()->isVisible());
  EXPECT_FALSE(form.CornerStrip().Shown());
}

// Show-desktop or the window manager's minimise never loses the window:
// it docks, with the strip; Alt+Tab or the task bar bring it back restored.
TEST_F(Form1Test, HiddenByTheWindowManagerItDocksAndComesBackRestored) {
  auto settle = [] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  settle();
  form.Window()->setWindowState(Qt::WindowMinimized);
  settle();
  ExpectDocked();
  EXPECT_TRUE(form.Timer1.Enabled());  // the window manager touched nothing of the list
  form.Window()->setWindowState(Qt::WindowNoState);
  settle();
  EXPECT_EQ(form.Top(), 520);
  EXPECT_EQ(form.Width(), 11550);
  EXPECT_FALSE(form.Window()->isMinimized());
  EXPECT_FALSE(form.CornerStrip().Shown());
  // Docked by the program, brought back by the window manager alike.
  form.DockMainWindow();
  settle();
  ExpectDocked();
  form.Window()->setWindowState(Qt::WindowNoState);
  settle();
  EXPECT_EQ(form.Top(), 520);
  EXPECT_FALSE(form.CornerStrip().Shown());
}

TEST_F(Form1Test, NumberBoxTurnsGreenWithABeepAtTwentyCharacters) {
  auto colour = [&] { return form.Combo1.Widget()->palette().color(QPalette::Text); };
  // 13 characters and six zeros make 19, one short, so the box is still red and silent.
  for (int digit : {0, 0, 0, 0, 0, 0}) form.Command2(digit).Click();  // 19 characters
  EXPECT_EQ(colour(), QColor(255, 0, 0));
  EXPECT_EQ(fake.beeper->Count(), 0);
  form.Command2(1).Click();
  EXPECT_EQ(form.Combo1.Text(), "03080010000320000001");
  EXPECT_EQ(colour(), QColor(0, 0x80, 0));
  EXPECT_EQ(fake.beeper->Count(), 1);
  // Only exactly 20 characters count as complete: the 21st turns the box red again without a beep.
  form.Command2(5).Click();
  EXPECT_EQ(colour(), QColor(255, 0, 0));
  EXPECT_EQ(fake.beeper->Count(), 1);
  form.Command7.Click();
  EXPECT_EQ(form.Combo1.Text(), "");
  // Backspace on an empty box must leave it empty.
  form.Command1.Click();
  EXPECT_EQ(form.Combo1.Text(), "");
}

TEST_F(Form1Test, TypingIntoTheNumberBoxRecolours) {
  auto* edit = static_cast<QComboBox*>(form.Combo1.Widget())->lineEdit();
  edit->setFocus();
  // Puts the cursor at the end without selecting, so the keys append to the 13 characters instead
  // of replacing or splitting them.
  edit->end(false);
  QTest::keyClicks(edit, "0000001");
  EXPECT_EQ(form.Combo1.Text(), "03080010000320000001");
  EXPECT_EQ(fake.beeper->Count(), 1);
}

TEST_F(Form1Test, AddAsksTheDistrictAndKeepsThePrefix) {
  AddNumber("03080010000320000001", "后坛");
  EXPECT_EQ(form.Text1.Text(), "[后坛]03080010000320000001");
  // The first 14 characters stay, so the next number needs only its last six digits.
  EXPECT_EQ(form.Combo1.Text(), "03080010000320");
  EXPECT_EQ(form.Label2.Caption(), "1");
  EXPECT_EQ(fake.beeper->Count(), 2);  // the 20th character, then the add
  const auto& asked = fake.dialogs->AskedSoFar().back();
  EXPECT_EQ(asked.prompt, "请输入台区名称..");
  EXPECT_EQ(asked.title, "输入台区名称");
  EXPECT_EQ(asked.defaultText, "后坛");

  // The bare prefix is in the list already: the duplicate question, No.
  fake.dialogs->AnswerMsgBox(MsgBoxResult::No);
  form.Command3.Click();
  EXPECT_EQ(form.Text1.Text(), "[后坛]03080010000320000001");
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().title, "是否继续加到列表");
  EXPECT_TRUE(fake.dialogs->AllAnswered());
}

TEST_F(Form1Test, CopyPutsTheLayoutOnTheClipboardAndStartsANewBatch) {
  // Without the district question no answer has to be queued, and the entries carry no bracketed
  // tag.
  form.Check4.SetValue(0);
  for (const char* number :
       {"03080010000320000001", "03080010000320000002", "03080010000320000015"}) {
    form.Combo1.SetText(number);
    form.Command3.Click();
  }
  EXPECT_EQ(form.Label2.Caption(), "3");
  form.Command4.Click();
  // The first number is written in full, later ones as their last six digits: 03080010000320000015
  // becomes 000015.
  EXPECT_EQ(fake.clipboard->GetText(), "工作单号-03080010000320000001-000002-000015");
  EXPECT_EQ(form.Text1.Text(), "");
  EXPECT_EQ(form.Label2.Caption(), "0");
  EXPECT_EQ(form.Combo1.Text(), "03080010000320");
  EXPECT_EQ(form.QrWindow().IfLoaded(), nullptr);  // Check3 not ticked
  EXPECT_GT(form.Top(), 0);
}

TEST_F(Form1Test, TickingTheHeaderBoxAsksTheHeaderWord) {
  // The box starts ticked, so it has to be unticked before ticking it is a change.
  form.Check1.SetValue(0);  // unticking asks nothing
  EXPECT_TRUE(fake.dialogs->AskedSoFar().empty());
  fake.dialogs->AnswerInputBox("");
  form.Check1.SetValue(1);
  EXPECT_EQ(form.gdtxt, "");  // even an empty answer is taken
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().prompt, "请输入“工作单号”文字，如装表工作单号");
  EXPECT_EQ(fake.dialogs->AskedSoFar().back().title, "输入文字");
}

}  // namespace
}  // namespace kestrune
