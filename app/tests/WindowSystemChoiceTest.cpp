// SPDX-License-Identifier: GPL-3.0-or-later
// Which window system the program picks, from the desktop's environment.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "WindowSystemChoice.h"

namespace kestrune {
namespace {

// Runs PreferX11OnWayland over a table of desktop environments and checks both the QT_QPA_PLATFORM
// value it leaves behind and the note it returns. Each row writes all four variables before the
// call, so its result doesn't depend on the previous row or on the desktop running the tests. A
// note is expected only where a Wayland platform named beforehand gives way to xcb.
TEST(WindowSystemChoiceTest, WaylandDesktopsGoThroughXWayland) {
  const struct {
    const char* name;
    const char* waylandDisplay;
    const char* sessionType;
    const char* display;
    const char* platform;  // as set before
    const char* want;      // after; "" = unset
    bool told;             // a line for standard error
  } cases[] = {
      {"X11 desktop", "", "x11", ":0", "", "", false},
      {"Wayland desktop", "wayland-0", "wayland", ":0", "", "xcb", false},
      {"Wayland named by the user", "wayland-0", "", ":0", "wayland", "xcb", true},
      {"Wayland with EGL named", "wayland-0", "", ":0", "wayland-egl", "xcb", true},
      {"XDG_SESSION_TYPE only", "", "wayland", ":1", "", "xcb", false},
      {"offscreen kept", "wayland-0", "wayland", ":0", "offscreen", "offscreen", false},
      {"no XWayland", "wayland-0", "wayland", "", "", "", false},
      {"Wayland named, no XWayland", "wayland-0", "wayland", "", "wayland", "wayland", false},
  };
  for (const auto& c : cases) {
    auto set = [](const char* name, const char* value) {
      // An empty entry removes the variable instead of storing an empty string, so "no XWayland"
      // runs with DISPLAY absent.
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
    const QByteArray note = PreferX11OnWayland();
    // qgetenv returns an empty array for an unset variable, which is how a want of "" matches one
    // left unset.
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.want)) << c.name;
    if (c.told) {
      // One line, naming what was asked for and why X11 instead.
      EXPECT_TRUE(note.startsWith("kestrune: QT_QPA_PLATFORM=" + QByteArray(c.platform)))
          << c.name << ": " << note.constData();
      EXPECT_TRUE(note.contains("XWayland") && note.contains("on top")) << note.constData();
      EXPECT_EQ(note.count('\n'), 1) << c.name;
      EXPECT_TRUE(note.endsWith('\n')) << c.name;
    } else {
      EXPECT_TRUE(note.isEmpty()) << c.name << ": " << note.constData();
    }
  }
}

}  // namespace
}  // namespace kestrune
