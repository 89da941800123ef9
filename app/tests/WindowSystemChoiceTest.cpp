// SPDX-License-Identifier: GPL-3.0-or-later
// Which window system the program picks, from the desktop's environment.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "WindowSystemChoice.h"

namespace kestrune {
namespace {

TEST(WindowSystemChoiceTest, WaylandDesktopsGoThroughXWayland) {
  const struct {
    const char* name;
    const char* waylandDisplay;
    const char* sessionType;
    const char* display;
    const char* platform;  // as set before
    const char* want;      // after; "" = unset
  } cases[] = {
      {"X11 desktop", "", "x11", ":0", "", ""},
      {"Wayland desktop", "wayland-0", "wayland", ":0", "", "xcb"},
      {"Wayland named by the user", "wayland-0", "", ":0", "wayland", "xcb"},
      {"Wayland with EGL named", "wayland-0", "", ":0", "wayland-egl", "xcb"},
      {"XDG_SESSION_TYPE only", "", "wayland", ":1", "", "xcb"},
      {"offscreen kept", "wayland-0", "wayland", ":0", "offscreen", "offscreen"},
      {"no XWayland", "wayland-0", "wayland", "", "", ""},
  };
  for (const auto& c : cases) {
    auto set = [](const char* name, const char* value) {
      if (*value) {
        qputenv(name, value);
      } else {
        qunsetenv(name);
      }
    };
    set("WAYLAND_DISPLAY", c.waylandDisplay);
    set("XDG_SESSION_TYPE", c.sessionType);
    set("DISPLAY", c.display);
    set("QT_QPA_PLATFORM", c.platform);
    PreferX11OnWayland();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.want)) << c.name;
  }
}

}  // namespace
}  // namespace kestrune
