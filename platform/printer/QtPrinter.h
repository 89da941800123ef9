// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Printer service over Qt Print Support: the system's default printer
// (CUPS on Linux), or a PDF file drawn by the very same code.

#include <QString>

#include "Printer.h"

namespace kestrune {

class QtPrinter : public Printer {
 public:
  // Prints on whatever printer is the default when a page is printed.
  QtPrinter() = default;
  // Writes each page as a one-page A4 PDF to `path` instead, with Qt's PDF
  // margins as the drawing area.
  static QtPrinter ToPdfFile(const QString& path);

  PrintOutcome PrintLabelPage(const LabelPage& page) override;

 private:
  QString pdfPath_;  // "" for the default printer
};

}  // namespace kestrune
