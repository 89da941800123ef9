// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: outer geometry in twips that a window manager cannot talk the
// form out of while docked, the user's moves read back while shown, the
// close box going through Form_Unload, keys reaching the window, and loading
// afresh after an unload.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <vector>

#include "Form.h"
#include "FormSlot.h"
#include "Twips.h"

namespace kestrune {
namespace {

class TestForm : public Form {
 public:
  explicit TestForm(Qt::WindowFlags flags = Qt::Window) : Form(flags, 930, 975, 11310, 7200) {}
  bool refuseClose = false;
  int unloads = 0;
  std::vector<int> keys;
  std::function<void()> onKey;

 protected:
  void Form_Unload(bool& cancel) override {
    ++unloads;
    cancel = refuseClose;
  }
  void Form_KeyDown(int keyCode, int) override {
    keys.push_back(keyCode);
    if (onKey) onKey();
  }
};

TEST(FormTest, StartsWithItsClientAreaWhereTheDesignPutsIt) {
  TestForm form;
  EXPECT_EQ(form.Window()->geometry().topLeft(), QPoint(TwipsToPixels(930), TwipsToPixels(975)));
  EXPECT_NEAR(form.ScaleWidth(), 11310, PixelsToTwips(1));
}

TEST(FormTest, DockedGeometryIsKeptWhateverTheWindowSystemDid) {
  TestForm form;
  form.Show();
  form.SetWidth(100);
  form.SetHeight(1000);
  form.SetLeft(0);
  form.SetTop(-850);
  EXPECT_EQ(form.Window()->frameGeometry(),
            QRect(0, TwipsToPixels(-850), TwipsToPixels(100), TwipsToPixels(1000)));
  // A window manager that keeps windows below the screen edge moves it back.
  form.Window()->move(0, 0);
  EXPECT_EQ(form.Top(), -850);
  EXPECT_EQ(form.Width(), 100);
  form.SetTop(520);
  EXPECT_EQ(form.Top(), 520);
  EXPECT_EQ(form.Width(), 100);
}

TEST(FormTest, UserMovesAreReadBackWhileShown) {
  TestForm form;
  form.Show();
  form.Window()->move(TwipsToPixels(3000), 0);  // dragged to the top edge
  EXPECT_EQ(form.Top(), 0);
  EXPECT_NEAR(form.Left(), 3000, PixelsToTwips(1));
  form.SetWidth(11550);  // keeps the dragged position
  EXPECT_EQ(form.Top(), 0);
  EXPECT_NEAR(form.Left(), 3000, PixelsToTwips(1));
}

TEST(FormTest, CloseBoxAsksTheFormAndRespectsItsAnswer) {
  TestForm form;
  int told = 0;
  form.SetUnloadedHandler([&] { ++told; });
  form.Show();
  form.refuseClose = true;
  form.Window()->close();
  EXPECT_EQ(form.unloads, 1);
  EXPECT_TRUE(form.Window()->isVisible());
  EXPECT_FALSE(form.IsUnloaded());
  form.refuseClose = false;
  form.Window()->close();
  EXPECT_FALSE(form.Window()->isVisible());
  EXPECT_TRUE(form.IsUnloaded());
  EXPECT_EQ(told, 1);
  form.Show();  // an unloaded window stays gone
  EXPECT_FALSE(form.Window()->isVisible());
}

TEST(FormTest, KeysReachTheWindowAsKeyCodes) {
  TestForm form;
  form.Show();
  QTest::keyClick(form.Window(), Qt::Key_Escape);
  QTest::keyClick(form.Window(), Qt::Key_A, Qt::ShiftModifier);
  EXPECT_EQ(form.keys, (std::vector<int>{27, 16, 65}));  // Shift has a KeyDown of its own
}

// A window manager may minimise or maximise a window that has no such
// button; the window goes back to normal.  One that has the button keeps
// the state the user chose.
TEST(FormTest, NoMinimiseOrMaximiseWithoutItsButton) {
  const struct {
    Qt::WindowFlags flags;
    Qt::WindowState asked;
    bool kept;
  } cases[] = {
      {Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint, Qt::WindowMinimized,
       false},
      {Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint, Qt::WindowMaximized,
       false},
      {Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMaximizeButtonHint, Qt::WindowMaximized,
       true},
      {Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint, Qt::WindowMinimized,
       true},
  };
  for (const auto& c : cases) {
    TestForm form(c.flags);
    form.Show();
    form.Window()->setWindowState(c.asked);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(form.Window()->windowState().testFlag(c.asked), c.kept) << c.asked;
  }
}

TEST(FormSlotTest, UnloadInsideTheFormsOwnHandlerThenLoadAfresh) {
  int made = 0;
  FormSlot<TestForm> slot([&] {
    ++made;
    return std::make_unique<TestForm>();
  });
  EXPECT_EQ(slot.IfLoaded(), nullptr);
  TestForm& first = slot.Get();
  EXPECT_EQ(&slot.Get(), &first);
  first.Show();
  first.onKey = [&] { slot.Unload(); };  // as an Esc handler does
  QTest::keyClick(first.Window(), Qt::Key_Escape);
  EXPECT_EQ(slot.IfLoaded(), nullptr);
  QApplication::processEvents();  // the old window goes now
  TestForm& second = slot.Get();
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(second.IsUnloaded());
  slot.Unload();
  slot.Unload();  // nothing loaded: nothing happens
  EXPECT_EQ(made, 2);
}

// A window built ahead is not loaded until referenced, is the one the
// reference gets, and is followed by a fresh one once an unloaded window
// has gone.
TEST(FormSlotTest, PreparedWindowIsHandedOutAndAFreshOneFollowsEachUnload) {
  int made = 0;
  FormSlot<TestForm> slot([&] {
    ++made;
    return std::make_unique<TestForm>();
  });
  slot.Prepare();
  slot.Prepare();  // one is enough
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(slot.Prepared());
  EXPECT_EQ(slot.IfLoaded(), nullptr);
  TestForm& first = slot.Get();
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(slot.Prepared());
  slot.Prepare();  // loaded: nothing to prepare
  EXPECT_EQ(made, 1);

  slot.KeepOnePrepared();
  first.Show();
  slot.Unload();
  EXPECT_EQ(slot.IfLoaded(), nullptr);
  EXPECT_FALSE(slot.Prepared());  // not inside the unload
  QApplication::processEvents();
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(slot.Prepared());
  EXPECT_EQ(slot.IfLoaded(), nullptr);
  TestForm& second = slot.Get();
  EXPECT_FALSE(second.IsUnloaded());
  EXPECT_EQ(second.unloads, 0);
  EXPECT_FALSE(second.Window()->isVisible());
}

}  // namespace
}  // namespace kestrune
