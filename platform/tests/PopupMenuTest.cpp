// SPDX-License-Identifier: GPL-3.0-or-later
// The popup menu on a real QMenu: its sections and entry states as shown,
// the chosen entry run once the menu's loop and scope have ended, and
// nothing run when the menu is left, its window goes or the owner no longer
// wants it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

#include "ModalScope.h"
#include "PopupMenu.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

// Runs `act` on the menu once it is open; `seen` tells whether it opened.
void WhenOpen(bool& seen, std::function<void(QMenu&)> act) {
  // Must be called before Popup, which blocks: the timer fires from the event loop that Popup
  // runs. `seen` is held by reference and has to outlive that call.
  QTimer::singleShot(0, [&seen, act = std::move(act)] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    seen = menu != nullptr;
    if (menu) act(*menu);
  });
}

// The text must match in full, with its & mnemonic.
QAction* ActionNamed(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

// Picks the entry through the keyboard, so the menu closes by itself as it would for a user.
void Choose(QMenu& menu, const QString& text) {
  menu.setActiveAction(ActionNamed(menu, text));
  QTest::keyClick(&menu, Qt::Key_Return);
}

// Holds a shown window and a menu of two sections, with one entry disabled, one checked and one
// opening a submenu. Each action reports to Ran, which the tests read after Popup returns.
class PopupMenuTest : public ::testing::Test {
 protected:
  PopupMenuTest() : window_(std::make_unique<QWidget>()) {
    window_->show();
    // An entry is its text, its action, whether it is enabled, whether it is checked, and its
    // submenu; {} leaves a part out.
    menu_.AddSection({{u"打开(&O)"_s, [this] { Ran(u"open"_s); }, {}, {}, {}},
                      {u"关闭(&C)"_s, [this] { Ran(u"close"_s); }, [] { return false; }, {}, {}}});
    menu_.AddSection(
        {{u"保持(&K)"_s, [this] { Ran(u"keep"_s); }, {}, [] { return true; }, {}},
         {u"选项(&P)"_s, {}, {}, {}, {{u"甲"_s, [this] { Ran(u"a"_s); }, {}, {}, {}}}}});
  }
  // Takes its readings while the action runs; after Popup has returned they would hold whatever
  // the order had been.
  void Ran(const QString& name) {
    ran_ = name;
    menuGone_ = QApplication::activePopupWidget() == nullptr;
    scopeClosed_ = ModalScope::OpenCount() == 0;
    // The tests call Popup with no event loop running, so a level above 0 means the menu's loop is
    // still on the stack.
    loopEnded_ = QThread::currentThread()->loopLevel() == 0;
  }

  std::unique_ptr<QWidget> window_;
  PopupMenu menu_;
  QString ran_;
  bool menuGone_ = false;
  bool scopeClosed_ = false;
  bool loopEnded_ = false;
};

TEST_F(PopupMenuTest, ShowsTheSectionsWithTheEntriesStatesNow) {
  bool seen = false;
  QStringList texts;
  // These start as the opposite of what is expected, so a callback that never ran cannot pass.
  bool closeEnabled = true;
  bool keepChecked = false;
  bool optionsIsSubmenu = false;
  WhenOpen(seen, [&](QMenu& menu) {
    for (QAction* action : menu.actions()) {
      texts << (action->isSeparator() ? u"-"_s : action->text());
    }
    closeEnabled = ActionNamed(menu, u"关闭(&C)"_s)->isEnabled();
    QAction* keep = ActionNamed(menu, u"保持(&K)"_s);
    keepChecked = keep->isCheckable() && keep->isChecked();
    optionsIsSubmenu = ActionNamed(menu, u"选项(&P)"_s)->menu() != nullptr;
    // Without this Popup would not return.
    menu.close();
  });
  EXPECT_FALSE(menu_.Popup(window_.get(), window_->geometry().center()));
  ASSERT_TRUE(seen);
  EXPECT_EQ(texts,
            (QStringList{u"打开(&O)"_s, u"关闭(&C)"_s, u"-"_s, u"保持(&K)"_s, u"选项(&P)"_s}));
  EXPECT_FALSE(closeEnabled);
  EXPECT_TRUE(keepChecked);
  EXPECT_TRUE(optionsIsSubmenu);
  EXPECT_TRUE(ran_.isEmpty());
}

// Popup returns true for a chosen entry, and the three flags show that the action ran after the
// menu was gone.
TEST_F(PopupMenuTest, TheChosenEntryRunsOnceTheMenuHasEnded) {
  bool seen = false;
  WhenOpen(seen, [](QMenu& menu) { Choose(menu, u"保持(&K)"_s); });
  EXPECT_TRUE(menu_.Popup(window_.get(), window_->geometry().center()));
  ASSERT_TRUE(seen);
  EXPECT_EQ(ran_, u"keep"_s);
  EXPECT_TRUE(menuGone_);
  EXPECT_TRUE(scopeClosed_);
  EXPECT_TRUE(loopEnded_);
}

TEST_F(PopupMenuTest, NothingRunsWhenTheMenuIsLeftOrNoLongerWanted) {
  // `act` gets the owning pointer itself, so that a case can destroy the window while the menu is
  // open.
  struct Case {
    const char* name;
    std::function<void(QMenu&, std::unique_ptr<QWidget>&)> act;
    bool wanted;
  };
  const Case cases[] = {
      {"escape", [](QMenu& menu, auto&) { QTest::keyClick(&menu, Qt::Key_Escape); }, true},
      {"window destroyed under the menu",
       [](QMenu& menu, std::unique_ptr<QWidget>& window) {
         // An entry is made active first, so losing the window must not count as choosing it.
         menu.setActiveAction(ActionNamed(menu, u"打开(&O)"_s));
         window.reset();
       },
       true},
      {"chosen, but no longer wanted", [](QMenu& menu, auto&) { Choose(menu, u"打开(&O)"_s); },
       false},
  };
  for (const Case& c : cases) {
    // Each case needs a new window, as the second one destroys its own.
    window_ = std::make_unique<QWidget>();
    window_->show();
    ran_.clear();
    bool seen = false;
    bool asked = false;
    WhenOpen(seen, [&](QMenu& menu) { c.act(menu, window_); });
    const bool run = menu_.Popup(window_.get(), QPoint(10, 10), [&] {
      asked = true;
      return c.wanted;
    });
    EXPECT_TRUE(seen) << c.name;
    EXPECT_FALSE(run) << c.name;
    EXPECT_TRUE(ran_.isEmpty()) << c.name;
    // Only the last case chooses an entry, and only there is `wanted` false. Escape and the lost
    // window must therefore end without the owner being asked at all.
    EXPECT_EQ(asked, !c.wanted) << c.name;
  }
}

}  // namespace
}  // namespace kestrune
