// SPDX-License-Identifier: GPL-3.0-or-later
// The label PDF as the printer adapter writes it, for the tests that write
// on many file systems.
//   label_pdf_writer FILE   one label page; prints "printed", or "refused"
//                           and the reason; exit status 0 when printed
#include <QApplication>
#include <QImage>
#include <QTextStream>

#include "QtPrinter.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  QImage code(5, 5, QImage::Format_Grayscale8);
  code.fill(0);
  kestrune::LabelPage page;
  page.codes = {{code, QRectF(20, 20, 25, 25)}};
  page.lines = {{QStringLiteral("工单号"), QPointF(20, 50)}};
  kestrune::LabelDocument document;
  document.pages = {page};
  kestrune::QtPrinter printer = kestrune::QtPrinter::ToPdfFile(QString::fromLocal8Bit(argv[1]));
  const kestrune::PrintOutcome outcome = printer.PrintLabels(document, {});
  QTextStream out(stdout);
  if (outcome.printed) {
    out << "printed\n";
    return 0;
  }
  out << "refused\n" << outcome.reason << "\n";
  return 1;
}
