// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineControl.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "Twips.h"

namespace kestrune {

namespace {

// Paints the line across its own box, from the corner nearest the start.
class LineWidget : public QWidget {
 public:
  LineWidget(QWidget* parent, bool falling) : QWidget(parent), falling_(falling) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect box = rect().adjusted(0, 0, -1, -1);
    if (falling_) {
      painter.drawLine(box.topLeft(), box.bottomRight());
    } else {
      painter.drawLine(box.bottomLeft(), box.topRight());
    }
  }

 private:
  bool falling_;
};

}  // namespace

LineControl::LineControl(QWidget* parent, int x1, int y1, int x2, int y2)
    : Control(new LineWidget(parent, (x2 - x1) * (y2 - y1) >= 0), MouseClicks::Raise),
      x1_(x1),
      y1_(y1),
      x2_(x2),
      y2_(y2) {
  // One pixel of thickness whichever way it runs.
  const int onePixel = static_cast<int>(PixelsToTwips(1)) + 1;
  Move(std::min(x1, x2), std::min(y1, y2), std::max(std::abs(x2 - x1), onePixel),
       std::max(std::abs(y2 - y1), onePixel));
}

}  // namespace kestrune
