// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSystemChoice.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "OwnEnvironment.h"

namespace kestrune {

QByteArray PreferX11OnWayland() {
  const bool wayland =
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
  if (!wayland || qEnvironmentVariableIsEmpty("DISPLAY")) return {};  // no XWayland to use
  const QByteArray named = qgetenv("QT_QPA_PLATFORM");
  if (!named.isEmpty() && !named.startsWith("wayland")) return {};
  // The programs it starts choose for themselves.
  SetForThisProgramOnly("QT_QPA_PLATFORM", "xcb");
  if (named.isEmpty()) return {};
  return "kestrune: QT_QPA_PLATFORM=" + named +
         " set aside, running through XWayland (X11): Wayland lets no program keep its window "
         "on top or dock it at the screen's edge\n";
}

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt reports a missing display as warnings of the platform plugin followed
// by a fatal message; the user gets one line instead, and no core dump.
void DisplayWatch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fputs("kestrune: no graphical display found (is DISPLAY or WAYLAND_DISPLAY set?)\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
  if (category.startsWith("qt.qpa")) return;
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

void WatchForMissingDisplay() {
  previousHandler = qInstallMessageHandler(DisplayWatch);
}

void EndDisplayWatch() {
  qInstallMessageHandler(previousHandler);
}

}  // namespace kestrune
