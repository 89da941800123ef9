// SPDX-License-Identifier: GPL-3.0-or-later
#include "Workspaces.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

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

// Atoms are the server's for its lifetime: each is asked for once (the
// docked window's state is looked at a few times a second).
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  static std::map<std::string, xcb_atom_t> known;
  static xcb_connection_t* knownFor = nullptr;
  if (knownFor != connection) {
    known.clear();
    knownFor = connection;
  }
  if (const auto found = known.find(name); found != known.end()) return found->second;
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  if (atom != XCB_ATOM_NONE) known.emplace(name, atom);
  return atom;
}

xcb_window_t RootOf(xcb_connection_t* connection) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return XCB_WINDOW_NONE;
  return screen->root;
}

// A request to the window manager about `window`, as EWMH has clients send
// them: to the root window.
void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                      std::initializer_list<std::uint32_t> data) {
  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  int i = 0;
  for (std::uint32_t value : data) message.data.data32[i++] = value;
  xcb_send_event(connection, 0, RootOf(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

// The atoms of a window's ATOM-list property.
std::vector<xcb_atom_t> AtomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property) {
  std::vector<xcb_atom_t> atoms;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
      nullptr);
  if (!reply) return atoms;
  const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
  atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
  std::free(reply);
  return atoms;
}

// The 32-bit numbers of a window's CARDINAL property.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property) {
  std::vector<std::uint32_t> numbers;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 16),
      nullptr);
  if (!reply) return numbers;
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  numbers.assign(data, data + xcb_get_property_value_length(reply) / 4);
  std::free(reply);
  return numbers;
}

}  // namespace

void ShowOnAllWorkspaces(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const xcb_atom_t desktop = Atom(connection, "_NET_WM_DESKTOP");
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t sticky = Atom(connection, "_NET_WM_STATE_STICKY");
  if (desktop == XCB_ATOM_NONE || state == XCB_ATOM_NONE || sticky == XCB_ATOM_NONE) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (window.isVisible()) {
    // _NET_WM_STATE add sticky, from an application.
    AskWindowManager(connection, id, state, {1, sticky, 0, 1});
    AskWindowManager(connection, id, desktop, {kAllWorkspaces, 1});
  } else {
    // Before the map the window manager reads the properties; Qt keeps the
    // states it does not set itself when it writes _NET_WM_STATE.
    std::vector<xcb_atom_t> states = AtomList(connection, id, state);
    if (std::find(states.begin(), states.end(), sticky) == states.end()) {
      states.push_back(sticky);
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                          static_cast<std::uint32_t>(states.size()), states.data());
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1,
                        &kAllWorkspaces);
  }
  xcb_flush(connection);
}

bool ShowingDesktop() {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return false;
  const xcb_atom_t showing = Atom(connection, "_NET_SHOWING_DESKTOP");
  if (showing == XCB_ATOM_NONE) return false;
  const std::vector<std::uint32_t> on = Cardinals(connection, RootOf(connection), showing);
  return !on.empty() && on.front() != 0;
}

void EndShowingDesktop() {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const xcb_atom_t showing = Atom(connection, "_NET_SHOWING_DESKTOP");
  if (showing == XCB_ATOM_NONE || !ShowingDesktop()) return;
  AskWindowManager(connection, RootOf(connection), showing, {0, 1});
  xcb_flush(connection);
}

bool WindowManagerRunning() {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return true;
  const xcb_atom_t selection = Atom(connection, "WM_S0");
  if (selection == XCB_ATOM_NONE) return true;
  xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr);
  if (!reply) return true;
  const bool owned = reply->owner != XCB_WINDOW_NONE;
  std::free(reply);
  return owned;
}

std::optional<WindowMapState> ReadMapState(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  WindowMapState state;
  xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, id), nullptr);
  if (!reply) return std::nullopt;
  state.mapped = reply->map_state != XCB_MAP_STATE_UNMAPPED;
  state.viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  const xcb_atom_t wmState = Atom(connection, "WM_STATE");
  if (wmState != XCB_ATOM_NONE) {
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, wmState, wmState, 0, 1), nullptr);
    if (property) {
      // WM_STATE's first word: 0 withdrawn, 1 normal, 3 iconic.
      state.iconic = xcb_get_property_value_length(property) >= 4 &&
                     *static_cast<const std::uint32_t*>(xcb_get_property_value(property)) == 3;
      std::free(property);
    }
  }
  const xcb_atom_t netState = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t hidden = Atom(connection, "_NET_WM_STATE_HIDDEN");
  if (netState != XCB_ATOM_NONE && hidden != XCB_ATOM_NONE) {
    const std::vector<xcb_atom_t> states = AtomList(connection, id, netState);
    state.hidden = std::find(states.begin(), states.end(), hidden) != states.end();
  }
  return state;
}

bool ViewableOnScreen(QWidget& window) {
  // A compositing window manager (mutter) keeps a minimised window mapped
  // and leaves it out of the picture: its WM_STATE is iconic, and EWMH
  // calls it hidden.
  const std::optional<WindowMapState> state = ReadMapState(window);
  return !state || (state->viewable && !state->iconic && !state->hidden);
}

std::optional<QMargins> FrameExtents(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return std::nullopt;
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  if (extents == XCB_ATOM_NONE) return std::nullopt;
  const std::vector<std::uint32_t> numbers =
      Cardinals(connection, static_cast<xcb_window_t>(window.winId()), extents);
  if (numbers.size() < 4) return std::nullopt;
  // left, right, top, bottom
  return QMargins(static_cast<int>(numbers[0]), static_cast<int>(numbers[2]),
                  static_cast<int>(numbers[1]), static_cast<int>(numbers[3]));
}

std::optional<QPoint> ClientOnScreen(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return std::nullopt;
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      connection,
      xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.winId()),
                                RootOf(connection), 0, 0),
      nullptr);
  if (!reply) return std::nullopt;
  const QPoint where(reply->dst_x, reply->dst_y);
  std::free(reply);
  return where;
}

void MoveClientTo(QWidget& window, QPoint client) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const xcb_atom_t moveResize = Atom(connection, "_NET_MOVERESIZE_WINDOW");
  if (moveResize == XCB_ATOM_NONE) return;
  // Static gravity (10), x and y given (bits 8 and 9), from an application
  // (bit 12).
  constexpr std::uint32_t kStaticGravity = 10;
  constexpr std::uint32_t kFlags = kStaticGravity | (1u << 8) | (1u << 9) | (1u << 12);
  AskWindowManager(connection, static_cast<xcb_window_t>(window.winId()), moveResize,
                   {kFlags, static_cast<std::uint32_t>(client.x()),
                    static_cast<std::uint32_t>(client.y()), 0, 0});
  xcb_flush(connection);
}

void ActivateAsTaskBar(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
  if (active == XCB_ATOM_NONE) return;
  // Source 2: a pager or task bar, that is the user's own choice.
  AskWindowManager(connection, static_cast<xcb_window_t>(window.winId()), active,
                   {2, XCB_CURRENT_TIME, 0});
  xcb_flush(connection);
}

void ReleaseFromOwner(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  xcb_delete_property(connection, static_cast<xcb_window_t>(window.winId()),
                      XCB_ATOM_WM_TRANSIENT_FOR);
  xcb_flush(connection);
}

}  // namespace kestrune
