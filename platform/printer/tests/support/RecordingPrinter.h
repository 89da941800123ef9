// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real printer, remembering the outcome (and so the drawing area) of its
// last job, for the print tests to measure the pages against.

#include <utility>

#include "Printer.h"
#include "QtPrinter.h"

namespace kestrune::testing {

class RecordingPrinter : public Printer {
 public:
  explicit RecordingPrinter(QtPrinter printer) : printer_(std::move(printer)) {}
  QString NotReadyReason() override { return printer_.NotReadyReason(); }
  PrintOutcome PrintLabels(const LabelDocument& document, const PrintRequest& request) override {
    last = printer_.PrintLabels(document, request);
    return last;
  }
  PrintOutcome last;

 private:
  QtPrinter printer_;
};

}  // namespace kestrune::testing
