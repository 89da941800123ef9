// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printer that keeps the documents it is given and answers as scripted.

#include <QString>
#include <vector>

#include "Printer.h"

namespace kestrune {

class FakePrinter : public Printer {
 public:
  // From now on every document is refused with `reason`; "" prints again.
  void FailWith(const QString& reason) { reason_ = reason; }
  // From now on every preview is closed without printing (when `closed`).
  void ClosePreviews(bool closed) { closePreviews_ = closed; }
  // The documents printed, and every request made (printed or not).
  const std::vector<LabelDocument>& Printed() const { return printed_; }
  const std::vector<PrintRequest>& Requests() const { return requests_; }

  PrintOutcome PrintLabels(const LabelDocument& document, const PrintRequest& request) override {
    requests_.push_back(request);
    if (request.preview && closePreviews_) return {false, true, QString(), {}};
    if (!reason_.isEmpty()) return {false, false, reason_, {}};
    printed_.push_back(document);
    return {true, false, QString(), QRectF(0, 0, 210, 297)};
  }

 private:
  QString reason_;
  bool closePreviews_ = false;
  std::vector<LabelDocument> printed_;
  std::vector<PrintRequest> requests_;
};

}  // namespace kestrune
