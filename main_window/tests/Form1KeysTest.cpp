// SPDX-License-Identifier: GPL-3.0-or-later
// The main window from the keyboard, with real key events: Enter on each
// button does what its click does, Enter in the number box adds it, and Tab
// walks the controls in the order a worker uses them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "MainWindowUnderTest.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

struct KeysWindow : MainWindowUnderTest {
  KeysWindow() {
    form.Window()->activateWindow();
    QApplication::processEvents();
  }
  // Gives `control` the focus as a Tab or a click would.
  void Focus(Control& control) {
    QWidget* widget = control.Widget();
    if (auto* box = qobject_cast<QComboBox*>(widget); box && box->lineEdit()) {
      widget = box->lineEdit();
    }
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  void Enter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  }
  // Whether `control` holds the keyboard focus (the edit of a combo box
  // counts for the box).
  bool HasFocus(const Control& control) const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == control.Widget() || control.Widget()->isAncestorOf(focused) ||
                       focused->focusProxy() == control.Widget());
  }
};

TEST(Form1KeysTest, EnterPressesTheFocusedButtonAndAddsFromTheNumberBox) {
  const struct {
    const char* name;
    std::function<Control&(Form1&)> target;
    std::function<void(KeysWindow&)> arrange;
    std::function<void(KeysWindow&)> check;
  } cases[] = {
      {"digit 7", [](Form1& f) -> Control& { return f.Command2(7); },
       [](KeysWindow& w) { w.form.Combo1.SetText(u"12"_s); },
       [](KeysWindow& w) { EXPECT_EQ(w.form.Combo1.Text(), u"127"_s); }},
      {"digit 0", [](Form1& f) -> Control& { return f.Command2(0); },
       [](KeysWindow& w) { w.form.Combo1.SetText(u"12"_s); },
       [](KeysWindow& w) { EXPECT_EQ(w.form.Combo1.Text(), u"120"_s); }},
      {"DEL", [](Form1& f) -> Control& { return f.Command7; },
       [](KeysWindow& w) { w.form.Combo1.SetText(u"12"_s); },
       [](KeysWindow& w) { EXPECT_EQ(w.form.Combo1.Text(), u""_s); }},
      {"←", [](Form1& f) -> Control& { return f.Command1; },
       [](KeysWindow& w) { w.form.Combo1.SetText(u"12"_s); },
       [](KeysWindow& w) { EXPECT_EQ(w.form.Combo1.Text(), u"1"_s); }},
      {"添加到列表↓", [](Form1& f) -> Control& { return f.Command3; },
       [](KeysWindow& w) {
         w.form.Combo1.SetText(u"03080010000320000001"_s);
         w.fake.dialogs->AnswerInputBox(u"东片区"_s);
       },
       [](KeysWindow& w) {
         EXPECT_EQ(w.form.Text1.Text(), u"[东片区]03080010000320000001"_s);
         EXPECT_EQ(w.form.Combo1.Text(), u"03080010000320"_s);
         EXPECT_FALSE(w.form.Timer1.Enabled());
       }},
      {"Enter in the number box", [](Form1& f) -> Control& { return f.Combo1; },
       [](KeysWindow& w) {
         w.form.Combo1.SetText(u"03080010000320000001"_s);
         w.fake.dialogs->AnswerInputBox(u"东片区"_s);
       },
       [](KeysWindow& w) {
         EXPECT_EQ(w.form.Text1.Text(), u"[东片区]03080010000320000001"_s);
         EXPECT_EQ(w.form.Combo1.Text(), u"03080010000320"_s);
         EXPECT_EQ(w.form.Label2.Caption(), u"1"_s);
         EXPECT_FALSE(w.form.Timer1.Enabled());
       }},
      {"复制列表到剪贴板", [](Form1& f) -> Control& { return f.Command4; },
       [](KeysWindow& w) {
         w.form.Check2.SetValue(0);
         w.form.Check1.SetValue(0);
         w.form.Text1.SetText(u"03080010000320000001"_s);
       },
       [](KeysWindow& w) {
         EXPECT_EQ(w.fake.clipboard->GetText(), u"03080010000320000001"_s);
         EXPECT_EQ(w.form.Text1.Text(), u""_s);
       }},
      {"剪贴板数据显示为二维码", [](Form1& f) -> Control& { return f.Command6; },
       [](KeysWindow& w) { w.fake.clipboard->SetText(u"0308001000032"_s); },
       [](KeysWindow& w) {
         ASSERT_NE(w.form.QrWindow().IfLoaded(), nullptr);
         EXPECT_EQ(w.form.QrWindow().IfLoaded()->Text3.Text(), u"0308001000032"_s);
         EXPECT_TRUE(w.form.Timer2.Enabled());
       }},
      {"退出软件", [](Form1& f) -> Control& { return f.Command5; }, [](KeysWindow&) {},
       [](KeysWindow& w) { EXPECT_EQ(w.fake.appFolder->Ends(), 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeysWindow window;
    c.arrange(window);
    window.Focus(c.target(window.form));
    ASSERT_TRUE(window.HasFocus(c.target(window.form)));
    window.Enter();
    c.check(window);
    EXPECT_TRUE(window.fake.dialogs->AllAnswered());
  }
}

TEST(Form1KeysTest, TabFollowsTheWayAWorkerGoes) {
  KeysWindow window;
  Form1& f = window.form;
  const std::vector<const Control*> order = {
      &f.Combo1,      &f.Command2(0), &f.Command2(1), &f.Command2(2), &f.Command2(3),
      &f.Command2(4), &f.Command2(5), &f.Command2(6), &f.Command2(7), &f.Command2(8),
      &f.Command2(9), &f.Command7,    &f.Command1,    &f.Check4,      &f.Command3,
      &f.Text1,       &f.Check2,      &f.Check1,      &f.Check3,      &f.Command4,
      &f.Command6,    &f.Command5};
  const auto tab = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
  };
  window.Focus(f.Combo1);
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE("Tab " + std::to_string(i));
    ASSERT_TRUE(window.HasFocus(*order[i]));
    tab();
  }
  // Round again to the number box, the window itself at most in between.
  if (QApplication::focusWidget() == f.Window()) tab();
  EXPECT_TRUE(window.HasFocus(f.Combo1));
}

}  // namespace
}  // namespace kestrune
