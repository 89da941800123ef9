// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printer that keeps the pages it is given and answers as scripted.

#include <QString>
#include <vector>

#include "Printer.h"

namespace kestrune {

class FakePrinter : public Printer {
 public:
  // From now on every page is refused with `reason`; "" prints again.
  void FailWith(const QString& reason) { reason_ = reason; }
  const std::vector<LabelPage>& Printed() const { return printed_; }

  PrintOutcome PrintLabelPage(const LabelPage& page) override {
    if (!reason_.isEmpty()) return {false, reason_, {}};
    printed_.push_back(page);
    return {true, QString(), QRectF(0, 0, 210, 297)};
  }

 private:
  QString reason_;
  std::vector<LabelPage> printed_;
};

}  // namespace kestrune
