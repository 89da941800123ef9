// SPDX-License-Identifier: GPL-3.0-or-later
// The auto-dock against real input events rather than raised handlers: what
// the user does outside the listed handlers (DEL, a check box, Tab in the
// number box) must not keep the window from docking; a real pick from the
// number box's drop-down list, and Enter there (which adds), must.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "MainWindowUnderTest.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

void FocusNumberBox(MainWindowUnderTest& w) {
  auto* box = static_cast<QComboBox*>(w.form.Combo1.Widget());
  w.form.Window()->activateWindow();
  box->lineEdit()->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
}

TEST(Form1RealInputTest, OnlyTheListedHandlersStopTheAutoDock) {
  const struct {
    const char* name;
    std::function<void(MainWindowUnderTest&)> act;
    bool staysShown;
  } cases[] = {
      {"click on DEL",
       [](MainWindowUnderTest& w) { QTest::mouseClick(w.form.Command7.Widget(), Qt::LeftButton); },
       false},
      {"click on a check box",
       [](MainWindowUnderTest& w) { QTest::mouseClick(w.form.Check2.Widget(), Qt::LeftButton); },
       false},
      {"Tab out of the number box",
       [](MainWindowUnderTest& w) {
         FocusNumberBox(w);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
       },
       false},
      {"Enter in the number box, which adds it",
       [](MainWindowUnderTest& w) {
         FocusNumberBox(w);
         w.fake.dialogs->AnswerInputBox(u"后坛"_s);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       true},
      {"a pick from the drop-down list",
       [](MainWindowUnderTest& w) {
         auto* box = static_cast<QComboBox*>(w.form.Combo1.Widget());
         box->showPopup();
         QApplication::processEvents();
         QTest::keyClick(box->view(), Qt::Key_Return);
       },
       true},
  };
  for (const auto& c : cases) {
    MainWindowUnderTest window;
    QApplication::processEvents();
    c.act(window);
    QApplication::processEvents();
    EXPECT_EQ(window.form.Timer1.Enabled(), !c.staysShown) << c.name;
    MainWindowUnderTest::TickIfRunning(window.form.Timer1);
    EXPECT_EQ(window.form.Top() > 0, c.staysShown) << c.name;
  }
}

}  // namespace
}  // namespace kestrune
