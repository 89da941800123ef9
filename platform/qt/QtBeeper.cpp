#include "QtBeeper.h"

#include <QApplication>

namespace kestrune {

void QtBeeper::Beep() {
  QApplication::beep();
}

}  // namespace kestrune
