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
  // From now on there is no default printer (when `missing`): asked before
  // printing, the printer says so; a document printed all the same is
  // refused with the same reason.
  void NoDefaultPrinter(bool missing) { noDefault_ = missing; }
  // From now on every preview is closed without printing (when `closed`).
  void ClosePreviews(bool closed) { closePreviews_ = closed; }
  // The documents printed, and every request made (printed or not).
  const std::vector<LabelDocument>& Printed() const { return printed_; }
  const std::vector<PrintRequest>& Requests() const { return requests_; }

  QString NotReadyReason() override {
    return noDefault_ ? QStringLiteral("没有设置默认打印机") : QString();
  }
  PrintOutcome PrintLabels(const LabelDocument& document, const PrintRequest& request) override {
    requests_.push_back(request);
    if (noDefault_) return {false, false, NotReadyReason(), {}};
    if (request.preview && closePreviews_) return {false, true, QString(), {}};
    if (!reason_.isEmpty()) return {false, false, reason_, {}};
    printed_.push_back(document);
    return {true, false, QString(), QRectF(0, 0, 210, 297)};
  }

 private:
  QString reason_;
  bool noDefault_ = false;
  bool closePreviews_ = false;
  std::vector<LabelDocument> printed_;
  std::vector<PrintRequest> requests_;
};

}  // namespace kestrune
