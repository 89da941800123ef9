// SPDX-License-Identifier: GPL-3.0-or-later
// The control model: Change exactly once per real change and before the
// setter returns, typed text raising Change too, CRLF kept by multi-line
// boxes, clicks from the user and from code, and twips on screen.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <memory>

#include "CheckBox.h"
#include "ComboBox.h"
#include "CommandButton.h"
#include "ImageBox.h"
#include "Label.h"
#include "TextBox.h"
#include "Twips.h"

namespace kestrune {
namespace {

// Drives the control wrappers through their setters and through simulated keys and mouse clicks,
// then compares what the handlers recorded with what the wrapper and the Qt widget beneath it
// hold. The fixture owns the parent window; each test builds its controls on the stack, so they
// are destroyed before it. Tests that send input call ShowWindow once their controls exist,
// because Qt leaves a child hidden when it is added to a window already visible. The text box
// cases with a parameter run for single-line and multi-line boxes alike.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    window_->resize(800, 600);
  }
  void ShowWindow() {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  std::unique_ptr<QWidget> window_;
};

struct TextBoxCase {
  const char* name;
  TextBox::Lines lines;
};

// Joins the window fixture to a parameter, so GetParam().lines picks the kind of box in each
// TEST_P.
class TextBoxTest : public ControlsTest, public ::testing::WithParamInterface<TextBoxCase> {};

TEST_P(TextBoxTest, ChangeRunsInsideTheSetterOnlyOnARealChange) {
  TextBox box(window_.get(), GetParam().lines);
  std::vector<QString> seen;
  // Reading Text() inside the handler shows that the new text is already in place when Change
  // runs, not merely after the setter ends.
  box.Change = [&] { seen.push_back(box.Text()); };

  box.SetText("0308");
  ASSERT_EQ(seen.size(), 1u);  // already raised when SetText returns
  EXPECT_EQ(seen[0], "0308");
  box.SetText("0308");
  EXPECT_EQ(seen.size(), 1u);
  box.SetText("");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "");
}

TEST_P(TextBoxTest, TypedTextRaisesChangePerKeystroke) {
  TextBox box(window_.get(), GetParam().lines);
  ShowWindow();
  int changes = 0;
  box.Change = [&] { ++changes; };
  box.Widget()->setFocus();
  QWidget* target = box.Widget();
  // Three keys give three Changes, and the Backspace below makes the fourth.
  QTest::keyClicks(target, "12a");
  EXPECT_EQ(box.Text(), "12a");
  EXPECT_EQ(changes, 3);
  QTest::keyClick(target, Qt::Key_Backspace);
  EXPECT_EQ(box.Text(), "12");
  EXPECT_EQ(changes, 4);
}

TEST_P(TextBoxTest, NestedWritesSeeTheNewText) {
  TextBox source(window_.get(), GetParam().lines);
  TextBox copy(window_.get(), GetParam().lines);
  QString copyTextWhenSourceChanged;
  // The handlers nest: source.SetText raises source.Change, which calls copy.SetText, whose own
  // Change reads source while the outer setter is still running. Both must see the new text at
  // that depth.
  source.Change = [&] {
    copy.SetText(source.Text());
    copyTextWhenSourceChanged = copy.Text();
  };
  QString sourceSeenByCopy;
  copy.Change = [&] { sourceSeenByCopy = source.Text(); };
  source.SetText("北京");
  EXPECT_EQ(copyTextWhenSourceChanged, "北京");
  EXPECT_EQ(sourceSeenByCopy, "北京");
}

// The last argument names the runs; GoogleTest needs these names unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, TextBoxTest,
                         ::testing::Values(TextBoxCase{"Single", TextBox::Lines::Single},
                                           TextBoxCase{"Multi", TextBox::Lines::Multi}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, MultiLineBoxKeepsCrlfAndTypedLineBreaksBecomeCrlf) {
  TextBox box(window_.get(), TextBox::Lines::Multi, TextBox::ScrollBars::Vertical);
  ShowWindow();
  box.SetText("a\r\nb");
  EXPECT_EQ(box.Text(), "a\r\nb");
  auto* area = static_cast<QPlainTextEdit*>(box.Widget());
  // The widget stores a line break as one "\n", so the box has to translate: four characters in
  // Text() are three here.
  EXPECT_EQ(area->toPlainText(), "a\nb");
  area->setFocus();
  area->moveCursor(QTextCursor::End);
  QTest::keyClick(area->viewport(), Qt::Key_Return);
  QTest::keyClicks(area->viewport(), "c");
  EXPECT_EQ(box.Text(), "a\r\nb\r\nc");
}

TEST_F(ControlsTest, HiddenBoxTakesItsTextAndShowsItOnceVisible) {
  TextBox box(window_.get(), TextBox::Lines::Multi);
  box.SetVisible(false);
  ShowWindow();
  int changes = 0;
  box.Change = [&] { ++changes; };
  // Change is due at once even though the box is hidden. The widget's own text is checked only
  // after showing, so a hidden box may put off filling it, but filling it must not raise a second
  // Change.
  box.SetText("x\r\ny");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box.Text(), "x\r\ny");
  box.SetVisible(true);
  EXPECT_EQ(static_cast<QPlainTextEdit*>(box.Widget())->toPlainText(), "x\ny");
  EXPECT_EQ(changes, 1);  // showing is no change
}

// Text() has 8 characters: four letters and two CRLF pairs. The widget counts each break as one,
// hence 6 in its own selection, while SelStart and SelLength must stay in the units of Text(). A
// hidden box has to give the same figures.
TEST_F(ControlsTest, SelectAllCountsCrlfAsTwoCharacters) {
  for (bool visible : {true, false}) {
    TextBox box(window_.get(), TextBox::Lines::Multi);
    box.SetVisible(visible);
    box.SetText("ab\r\ncd\r\n");
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
    EXPECT_EQ(box.SelStart(), 0) << visible;
    EXPECT_EQ(box.SelLength(), 8) << visible;
    if (visible) {
      EXPECT_EQ(static_cast<QPlainTextEdit*>(box.Widget())->textCursor().selectedText().size(), 6);
    }
  }
}

TEST_F(ControlsTest, ComboTextChangesFromCodeTypingAndTheList) {
  ComboBox combo(window_.get(), ComboBox::Style::Combo);
  ShowWindow();
  combo.SetText("0308001000032");
  combo.AddItem("0308001000032");
  EXPECT_EQ(combo.Text(), "0308001000032");
  std::vector<QString> changes;
  int clicks = 0;
  combo.Change = [&] { changes.push_back(combo.Text()); };
  combo.Click = [&] { ++clicks; };

  combo.SetText("0308001000032");
  EXPECT_TRUE(changes.empty());
  auto* edit = static_cast<QComboBox*>(combo.Widget())->lineEdit();
  edit->setFocus();
  // The cursor goes to the end so that the typed digits are appended; the existing list item
  // begins with the same text, which would tempt a completer.
  edit->end(false);
  QTest::keyClicks(edit, "01");
  EXPECT_EQ(combo.Text(), "030800100003201");  // no completion from the list
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_EQ(clicks, 0);

  // A choice from the drop-down list: its text, one Change, one Click.
  auto* box = static_cast<QComboBox*>(combo.Widget());
  // With no item current, Down and Return make a real choice of the only item. The clear() below
  // drops the Changes recorded so far, but clicks is not reset, so the final count of 1 also shows
  // that clearing the index raised no Click.
  box->setCurrentIndex(-1);
  changes.clear();
  box->showPopup();
  QTest::keyClick(box->view(), Qt::Key_Down);
  QTest::keyClick(box->view(), Qt::Key_Return);
  box->hidePopup();
  EXPECT_EQ(combo.Text(), "0308001000032");
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, DropDownListSelectsOnlyWhenTold) {
  ComboBox list(window_.get(), ComboBox::Style::List);
  int clicks = 0;
  list.Click = [&] { ++clicks; };
  // A plain QComboBox selects the first item added to an empty list; here the index must remain -1
  // until SetListIndex is called.
  for (const char* item : {"ANSI", "UTF-8"}) list.AddItem(item);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "");
  list.SetListIndex(1);
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(list.Text(), "UTF-8");
  EXPECT_EQ(clicks, 1);
  list.SetListIndex(7);  // outside the list: no selection
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "");
  EXPECT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.List(0), "ANSI");
}

TEST_F(ControlsTest, CheckBoxClickFollowsTheNewValue) {
  CheckBox check(window_.get(), "改单列");
  ShowWindow();
  std::vector<int> values;
  check.Click = [&] { values.push_back(check.Value()); };
  QTest::mouseClick(check.Widget(), Qt::LeftButton);
  check.SetValue(0);
  check.SetValue(0);
  // The mouse turns 0 into 1, the first SetValue(0) raises Click again from code, and the second
  // changes nothing, which leaves {1, 0}.
  EXPECT_EQ(values, (std::vector<int>{1, 0}));
}

TEST_F(ControlsTest, ButtonClicksOnlyWhileEnabled) {
  CommandButton button(window_.get(), "下页");
  button.Move(0, 0, 1500, 500);
  ShowWindow();
  int clicks = 0;
  button.Click = [&] { ++clicks; };
  QTest::mouseClick(button.Widget(), Qt::LeftButton);
  button.SetEnabled(false);
  // This click lands on the disabled button, so the count stays at 1.
  QTest::mouseClick(button.Widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.Enabled());
}

// Enter presses the focused button as Space does; held, it presses once;
// with Ctrl, Alt or Shift it is no press; a disabled button takes none.
TEST_F(ControlsTest, EnterPressesTheFocusedButton) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    bool enabled;
    int clicks;
  } cases[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, false, true, 1},
      {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier, false, true, 1},
      {"Space", Qt::Key_Space, Qt::NoModifier, false, true, 1},
      {"Return held", Qt::Key_Return, Qt::NoModifier, true, true, 0},
      {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, true, 0},
      {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false, true, 0},
      {"Return on a disabled button", Qt::Key_Return, Qt::NoModifier, false, false, 0},
  };
  CommandButton button(window_.get(), "添加到列表↓");
  button.Move(0, 0, 1500, 500);
  ShowWindow();
  int clicks = 0;
  button.Click = [&] { ++clicks; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    button.SetEnabled(true);
    button.Widget()->setFocus();
    button.SetEnabled(c.enabled);
    if (c.autoRepeat) {
      QKeyEvent repeat(QEvent::KeyPress, c.key, c.modifiers, QString(), true);
      QApplication::sendEvent(button.Widget(), &repeat);
    } else {
      QTest::keyPress(button.Widget(), c.key, c.modifiers);
    }
    QTest::keyRelease(button.Widget(), c.key, c.modifiers);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ControlsTest, RightButtonOpensTheMenuAndIsNoClick) {
  ImageBox image(window_.get());
  image.Move(0, 0, 1500, 1500);
  ShowWindow();
  int clicks = 0, menus = 0;
  image.Click = [&] { ++clicks; };
  image.ContextMenu = [&] { ++menus; };
  QTest::mouseClick(image.Widget(), Qt::RightButton);
  // The menu request is an event of its own, sent by hand here. One menu and one click in total
  // mean that the right button press added to neither count.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                         image.Widget()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(image.Widget(), &menu);
  QTest::mouseClick(image.Widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(menus, 1);
}

TEST_F(ControlsTest, MouseMoveReportsTwipsWithoutAButtonHeld) {
  Label strip(window_.get(), "");
  strip.Move(0, 0, 2535, 7215);
  ShowWindow();
  int moves = 0, lastX = -1;
  strip.MouseMove = [&](int buttons, int, int x, int) {
    EXPECT_EQ(buttons, 0);
    ++moves;
    lastX = x;
  };
  QTest::mouseMove(strip.Widget(), QPoint(30, 40));
  // The window system may deliver further moves, so only a minimum is checked; the position may be
  // a twip off through rounding.
  EXPECT_GE(moves, 1);
  EXPECT_NEAR(lastX, PixelsToTwips(30), 1);
}

TEST_F(ControlsTest, PositionsAndSizesAreTwipsAtTheScreenDpi) {
  Label label(window_.get(), "Tessaly", Label::Alignment::Right);
  label.Move(6960, 240, 3855, 495);
  const double dpi = ScreenDpi();
  // There are 1440 twips to an inch, so at 96 dpi 6960 twips become 464 pixels. At 120 dpi the
  // height of 495 gives 41.25, rounded to 41 pixels, which would convert back to 492; the control
  // must therefore remember the twips it was given.
  EXPECT_EQ(label.Widget()->geometry(), QRect(qRound(6960 * dpi / 1440), qRound(240 * dpi / 1440),
                                              qRound(3855 * dpi / 1440), qRound(495 * dpi / 1440)));
  EXPECT_EQ(label.Left(), 6960);  // read back as set, whatever the pixels
  EXPECT_EQ(label.Height(), 495);
}

// Every movement over a widget is delivered only while tracking is on, and
// only a control whose MouseMove someone handles should ask for that.
TEST(MouseTrackingTest, OnlyWhileMouseMoveIsHandled) {
  QWidget window;
  ComboBox combo(&window, ComboBox::Style::Combo);
  ImageBox image(&window);
  auto* edit = static_cast<QComboBox*>(combo.Widget())->lineEdit();
  EXPECT_FALSE(image.Widget()->hasMouseTracking());
  EXPECT_FALSE(edit->hasMouseTracking());
  image.MouseMove = [](int, int, int, int) {};
  combo.MouseMove = [](int, int, int, int) {};
  EXPECT_TRUE(image.Widget()->hasMouseTracking());
  EXPECT_TRUE(combo.Widget()->hasMouseTracking());
  // The line edit inside the combo is a separate widget that receives the mouse itself, so it
  // needs tracking as well as the combo around it.
  EXPECT_TRUE(edit->hasMouseTracking());
  // Assigning MouseMove is itself what switches tracking, in both directions, so a handler taken
  // away must turn it off again.
  image.MouseMove = nullptr;
  EXPECT_FALSE(image.Widget()->hasMouseTracking());
}

}  // namespace
}  // namespace kestrune
