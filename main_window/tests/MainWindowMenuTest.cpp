// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's right-click menu, the real QMenu over the window and
// over its hover strip: its sections, the board entry showing the board and
// docking the window, the settings entry opening the board's settings, and
// the label entries printing the list and the calibration page through a
// recording printer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "MainWindowUnderTest.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

class MainWindowMenuTest : public ::testing::Test {
 protected:
  // Opens the menu on the window's background (or with `open`) and chooses
  // `text` with the keyboard; the texts of its entries, in order.
  QStringList Choose(const QString& text, const std::function<void()>& open = {}) {
    QStringList texts;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        texts << action->text();
        if (action->text() == text) menu->setActiveAction(action);
      }
      EXPECT_EQ(menu->parentWidget(), window_.form.Window());
      QTest::keyClick(menu, Qt::Key_Return);
    });
    if (open) {
      open();
    } else {
      window_.form.ContextMenu();
    }
    return texts;
  }

  MainWindowUnderTest window_;
};

TEST_F(MainWindowMenuTest, SectionsAsShown) {
  std::vector<QStringList> texts;
  for (const MenuSection& section : window_.form.Menu().Sections()) {
    texts.emplace_back();
    for (const MenuEntry& entry : section) texts.back() << entry.text;
  }
  EXPECT_EQ(texts, (std::vector<QStringList>{{u"[内网]留言簿(&B)"_s, u"留言簿设置(&S)..."_s},
                                             {u"打印工单号标签(&L)..."_s, u"打印校准页(&T)"_s}}));
}

TEST_F(MainWindowMenuTest, BoardAndItsSettings) {
  Choose(u"[内网]留言簿(&B)"_s);
  ASSERT_NE(window_.form.MessageBoard().IfLoaded(), nullptr);
  EXPECT_TRUE(window_.form.MessageBoard().IfLoaded()->Window()->isVisible());
  window_.ExpectDocked();

  window_.fake.dialogs->AnswerInputFields(std::nullopt);  // Cancel
  Choose(u"留言簿设置(&S)..."_s, [this] { window_.form.Image1.ContextMenu(); });
  ASSERT_FALSE(window_.fake.dialogs->AskedSoFar().empty());
  EXPECT_EQ(window_.fake.dialogs->AskedSoFar().back().title, u"留言簿设置"_s);
  EXPECT_TRUE(window_.fake.dialogs->AllAnswered());
}

TEST_F(MainWindowMenuTest, LabelSheetOfTheList) {
  window_.form.Text1.SetText(u"[后坛]03080010000320000001\r\n03080010000320000002\r\n\r\n"_s);
  window_.fake.dialogs->AnswerInputBox(u"14"_s);
  const QStringList texts = Choose(u"打印工单号标签(&L)..."_s);
  EXPECT_EQ(texts, (QStringList{u"[内网]留言簿(&B)"_s, u"留言簿设置(&S)..."_s,
                                u"打印工单号标签(&L)..."_s, u"打印校准页(&T)"_s}));
  EXPECT_FALSE(window_.form.Timer1.Enabled());  // touching the list stops the dock
  ASSERT_EQ(window_.fake.printer->Printed().size(), 1u);
  const LabelDocument& document = window_.fake.printer->Printed()[0];
  ASSERT_EQ(document.pages.size(), 1u);
  ASSERT_EQ(document.pages[0].codes.size(), 2u);
  EXPECT_EQ(document.pages[0].codes[0].rect.topLeft(), QPointF(144, 13));  // cell 14
  EXPECT_EQ(document.pages[0].codes[1].rect.topLeft(), QPointF(5, 51));    // cell 21
  EXPECT_EQ(document.pages[0].lines.at(0).text, u"[后坛]03080010000320000001"_s);
  EXPECT_EQ(window_.fake.printer->Requests().at(0).owner, window_.form.Window());
  // The list itself is left as it was.
  EXPECT_EQ(window_.form.Text1.Text(),
            u"[后坛]03080010000320000001\r\n03080010000320000002\r\n\r\n"_s);
  EXPECT_TRUE(window_.fake.dialogs->AllAnswered());
}

TEST_F(MainWindowMenuTest, EmptyListAsksNothingCalibrationPrintsOnce) {
  Choose(u"打印工单号标签(&L)..."_s);
  EXPECT_TRUE(window_.fake.dialogs->AskedSoFar().empty());
  EXPECT_TRUE(window_.fake.printer->Requests().empty());

  Choose(u"打印校准页(&T)"_s);
  EXPECT_TRUE(window_.fake.dialogs->AskedSoFar().empty());
  ASSERT_EQ(window_.fake.printer->Printed().size(), 1u);
  EXPECT_EQ(window_.fake.printer->Printed()[0].pages.size(), 1u);
  EXPECT_EQ(window_.fake.printer->Printed()[0].pages[0].outlines.size(), 24u);
}

}  // namespace
}  // namespace kestrune
