// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Printer service over Qt Print Support: the system's default printer
// (CUPS on Linux), or a PDF file drawn by the very same code.  The preview
// is Qt's print preview.

#include <QString>

#include "Printer.h"

namespace kestrune {

class QtPrinter : public Printer {
 public:
  // Prints on whatever printer is the default when a document is printed.
  QtPrinter() = default;
  // Writes each document as an A4 PDF to `path` instead, with Qt's PDF
  // margins as the printable area.
  static QtPrinter ToPdfFile(const QString& path);

  QString NotReadyReason() override;
  PrintOutcome PrintLabels(const LabelDocument& document, const PrintRequest& request) override;

 private:
  QString pdfPath_;  // "" for the default printer
};

}  // namespace kestrune
