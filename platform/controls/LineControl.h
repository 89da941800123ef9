// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A straight line from (X1, Y1) to (X2, Y2), in twips of its window.

#include "Control.h"

class QWidget;

namespace kestrune {

class LineControl : public Control {
 public:
  LineControl(QWidget* parent, int x1, int y1, int x2, int y2);

  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }

 private:
  int x1_, y1_, x2_, y2_;
};

}  // namespace kestrune
