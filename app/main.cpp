// SPDX-License-Identifier: GPL-3.0-or-later
// Kestrune: the work-order list window, and the QR window it hands the
// clipboard to.  The main window is the whole program: it is never closed,
// and only its exit button ends the run (or SIGTERM, SIGINT, SIGHUP, which
// end it the same way, so that what it made for the run is removed).

#include <QApplication>
#include <cstdio>

#include "EndOnSignals.h"
#include "Fonts.h"
#include "Form1.h"
#include "IdleWarmUp.h"
#include "KestruneIcon.h"
#include "NestedLoopCheck.h"
#include "ProgramInfo.h"
#include "QtPlatform.h"
#include "QtTexts.h"
#include "WindowSystemChoice.h"

int main(int argc, char** argv) {
  if (const auto status = kestrune::AnswerInformationOptions(argc, argv)) return *status;
  if (const QByteArray note = kestrune::PreferX11OnWayland(); !note.isEmpty()) {
    std::fputs(note.constData(), stderr);
  }
  kestrune::WatchForMissingDisplay();
  QApplication app(argc, argv);
  kestrune::EndDisplayWatch();
  kestrune::EndLoopOnSignals();
  kestrune::InstallChineseQtTexts();
  QApplication::setApplicationName("kestrune");
  // Matches kestrune.desktop, so the desktop shows the entry's icon and name.
  QGuiApplication::setDesktopFileName("kestrune");
  QApplication::setWindowIcon(kestrune::KestruneIcon());
  // The QR window may be the last one visible when it closes; that ends nothing.
  QApplication::setQuitOnLastWindowClosed(false);
  kestrune::InstallFontFallbacks();
  const auto loopCheck = kestrune::AssertNestedLoopsScoped();

  kestrune::Form1 form1(kestrune::MakeQtPlatform());
  kestrune::WarmUpAfterFirstPaint(*form1.Window(), [&form1] {
    // The QR window waits built for every hand-off, the first one too.
    form1.QrWindow().KeepOnePrepared();
    form1.QrWindow().Prepare();
  });
  form1.Show();
  return QApplication::exec();
}
