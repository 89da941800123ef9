/*
 * Steers Qt to its xcb plugin by setting QT_QPA_PLATFORM in the process's own environment, when
 * both a Wayland session and an X display are announced.
 */
#include "PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace kestrune {

void PreferX11OnWayland() {
  const bool wayland =
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
  if (!wayland || qEnvironmentVariableIsEmpty("DISPLAY")) return;  // no XWayland to use
  const QByteArray named = qgetenv("QT_QPA_PLATFORM");
  if (named.isEmpty() || named.startsWith("wayland")) qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace kestrune
