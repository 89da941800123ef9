// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of the main window's texts: a complete work-order
// number fits the number box, and every caption fits its control, in the
// fonts the windows really get.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

#include "FakePlatform.h"
#include "Form1.h"

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

TEST(Form1FitTest, ACompleteNumberFitsTheNumberBox) {
  FakePlatform fake;
  Form1 form(fake.platform);
  form.Show();
  auto* box = static_cast<QComboBox*>(form.Combo1.Widget());
  QLineEdit* edit = box->lineEdit();
  const int textWidth = QFontMetrics(edit->font()).horizontalAdvance(QString(20, u'0'));
  // The line edit's own margins and frame come off its width.
  const int room = edit->contentsRect().width() - 2 * 2;
  EXPECT_LE(textWidth, room) << "20 digits need " << textWidth << " px, the box shows " << room;
}

TEST(Form1FitTest, EveryCaptionFitsItsControl) {
  FakePlatform fake;
  Form1 form(fake.platform);
  form.Show();
  std::vector<const Control*> controls = {
      &form.Label1,   &form.Command7, &form.Command1, &form.Check4, &form.Command3,
      &form.Label2,   &form.Check2,   &form.Check1,   &form.Check3, &form.Command4,
      &form.Command6, &form.Command5, &form.Label3};
  for (int i = 0; i < 10; ++i) controls.push_back(&form.Command2(i));
  for (const Control* control : controls) {
    QWidget* widget = control->Widget();
    QString text;
    int room = widget->width();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
      // A check box's indicator and the gap after it; a button's frame.
      QStyleOptionButton option;
      option.initFrom(button);
      const bool check = button->inherits("QCheckBox");
      room -=
          check ? widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, button) +
                      widget->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button)
                : 2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2;
    }
    const QFontMetrics metrics(widget->font());
    EXPECT_LE(metrics.horizontalAdvance(text), room) << text.toStdString();
    // The ink, not the line spacing: CJK faces have tall line gaps.
    EXPECT_LE(metrics.tightBoundingRect(text).height(), widget->height()) << text.toStdString();
  }
}

// The count stands right-aligned in its black box: every digit's ink is
// drawn whole, none of it on the box's last column.
TEST(Form1FitTest, TheCountIsDrawnWholeInItsBox) {
  FakePlatform fake;
  Form1 form(fake.platform);
  form.Show();
  for (const QString& count : {u"0"_s, u"1"_s, u"7"_s, u"9"_s, u"38"_s, u"1024"_s}) {
    form.Label2.SetCaption(count);
    const QImage shot = form.Label2.Widget()->grab().toImage();
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) ink += qGray(shot.pixel(x, y)) > 60;
      EXPECT_LT(qGray(shot.pixel(shot.width() - 1, y)), 60)
          << count.toStdString() << ": ink on the last column at y " << y;
    }
    EXPECT_GT(ink, 5) << count.toStdString();
  }
}

}  // namespace
}  // namespace kestrune
