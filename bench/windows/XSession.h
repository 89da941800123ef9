// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measuring side of an X display: a private Xvfb (with or without
// openbox, started as the tests start theirs), one xcb connection to it, and what a user does on it
// (move the mouse, click, press a key) through the XTEST extension, so the moment of the click is
// known to the microsecond.  Windows are found by their title, so the same code works whether a
// window manager reparents them or not.

#include <xcb/xcb.h>

#include <QProcessEnvironment>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "XvfbDisplay.h"

namespace kestrune::measure {

// A window as it stands now: its id, its client area's origin on the
// screen and size in pixels.
struct WindowArea {
  xcb_window_t id = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

// 32-bit pixels, 0x00RRGGBB, of part of a window, row after row.
struct Grab {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

class XSession {
 public:
  // Starts Xvfb on a free display (and openbox on it when asked) through
  // the tests' starter, and connects.
  explicit XSession(bool openbox);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return connection_ != nullptr; }
  // Why there is no session; "" when there is.
  const QString& Error() const { return error_; }
  const QString& Name() const { return display_.Name(); }  // ":N"
  // The environment of a program on this display.
  QProcessEnvironment Environment() const { return display_.Environment(); }
  xcb_connection_t* Connection() const { return connection_; }
  xcb_window_t Root() const { return root_; }
  xcb_atom_t Atom(const char* name) const;

  // The first viewable window whose title starts with `prefix`.
  std::optional<WindowArea> FindWindow(const std::string& prefix) const;
  // A part of a viewable window, or nothing (not viewable, off screen).
  std::optional<Grab> GrabArea(xcb_window_t window, int x, int y, int width, int height) const;

  void MoveMouse(int x, int y) const;
  void Click(int x, int y) const;  // button 1 at (x, y) on the screen
  void PressKey(std::uint32_t keysym) const;
  void Focus(xcb_window_t window) const;

 private:
  testing::XvfbDisplay display_;
  QString error_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t netName_ = 0, utf8_ = 0;
};

}  // namespace kestrune::measure
