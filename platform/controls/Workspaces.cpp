// SPDX-License-Identifier: GPL-3.0-or-later
#include "Workspaces.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Talks to the X server over Qt's own xcb connection, setting and reading the properties that
// window managers use. Each public function first asks X11Connection and, without a connection,
// returns at once with nothing done or a fixed answer. Sending ends in a flush because xcb buffers
// requests; reading blocks until the reply arrives, and the reply has to be freed.
constexpr std::uint32_t kAllWorkspaces = 0xFFFFFFFF;

xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != u"xcb"_s) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back from
  // here when the request fails.
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

xcb_window_t RootOf(xcb_connection_t* connection) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return XCB_WINDOW_NONE;
  return screen->root;
}

// A request to the window manager about `window`, as EWMH has clients send
// them: to the root window, with the source "application".
void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                      std::uint32_t value) {
  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  message.data.data32[0] = value;
  message.data.data32[1] = 1;
  // A window manager selects substructure redirection on the root window, so this mask is what
  // brings the event to it.
  xcb_send_event(connection, 0, RootOf(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

}  // namespace

void ShowOnAllWorkspaces(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const xcb_atom_t desktop = Atom(connection, "_NET_WM_DESKTOP");
  if (desktop == XCB_ATOM_NONE) return;
  // winId() creates the native window if there is none yet, so the property can be in place before
  // the first show.
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1,
                      &kAllWorkspaces);
  if (window.isVisible()) AskWindowManager(connection, id, desktop, kAllWorkspaces);
  xcb_flush(connection);
}

void EndShowingDesktop() {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const xcb_atom_t showing = Atom(connection, "_NET_SHOWING_DESKTOP");
  if (showing == XCB_ATOM_NONE) return;
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, RootOf(connection), showing, XCB_ATOM_CARDINAL, 0, 1);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (!reply) return;
  // A property that is not set gives a zero-length value, so the length is checked before the word
  // is read; absent counts as off.
  const bool on = xcb_get_property_value_length(reply) >= 4 &&
                  *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) != 0;
  std::free(reply);
  if (!on) return;
  AskWindowManager(connection, RootOf(connection), showing, 0);
  xcb_flush(connection);
}

bool StillManaged(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return false;
  const xcb_atom_t state = Atom(connection, "WM_STATE");
  if (state == XCB_ATOM_NONE) return false;
  // WM_STATE is both the property's name and its type; asking for another type would return no
  // value and look like a withdrawn window.
  const xcb_get_property_cookie_t cookie = xcb_get_property(
      connection, 0, static_cast<xcb_window_t>(window.winId()), state, state, 0, 1);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (!reply) return false;
  // WM_STATE's first word: 0 withdrawn, 1 normal, 3 iconic.
  const bool managed = xcb_get_property_value_length(reply) >= 4 &&
                       *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) != 0;
  std::free(reply);
  return managed;
}

bool ViewableOnScreen(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return true;
  xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window.winId())),
      nullptr);
  // No answer counts as viewable, the same as off X11.
  if (!reply) return true;
  const bool viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return viewable;
}

}  // namespace kestrune
