// SPDX-License-Identifier: GPL-3.0-or-later
#include "XSession.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

namespace kestrune::measure {

namespace {

template <class Reply>
struct Freed {
  Reply* reply;
  ~Freed() { std::free(reply); }
  Reply* operator->() const { return reply; }
  explicit operator bool() const { return reply != nullptr; }
};

}  // namespace

XSession::XSession(bool openbox) {
  if (!display_.Ok()) {
    error_ = display_.Error();
    return;
  }
  if (openbox && !display_.StartWindowManager(QStringLiteral("openbox"))) {
    error_ = display_.Error();
    return;
  }
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(display_.Name().toLatin1().constData(), &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    error_ = QStringLiteral("no connection to ") + display_.Name();
    return;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  root_ = screens.data->root;
  connection_ = connection;
  netName_ = Atom("_NET_WM_NAME");
  utf8_ = Atom("UTF8_STRING");
}

// The display ends what it started (openbox, then Xvfb) after this.
XSession::~XSession() {
  if (connection_) xcb_disconnect(connection_);
}

xcb_atom_t XSession::Atom(const char* name) const {
  Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
      connection_,
      xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr)};
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::optional<WindowArea> XSession::FindWindow(const std::string& prefix) const {
  // Top-level windows, and one level below them for a window manager's
  // frames; every request of a level goes out before the first answer is read.
  std::vector<xcb_window_t> windows;
  {
    Freed<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr)};
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.reply);
    windows.assign(children, children + xcb_query_tree_children_length(tree.reply));
  }
  std::vector<xcb_query_tree_cookie_t> below;
  for (xcb_window_t w : windows) below.push_back(xcb_query_tree(connection_, w));
  const std::size_t topLevel = windows.size();
  for (std::size_t i = 0; i < topLevel; ++i) {
    Freed<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(connection_, below[i], nullptr)};
    if (!tree) continue;
    const xcb_window_t* children = xcb_query_tree_children(tree.reply);
    windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree.reply));
  }

  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  std::vector<xcb_get_property_cookie_t> names;
  for (xcb_window_t w : windows) {
    attributes.push_back(xcb_get_window_attributes(connection_, w));
    names.push_back(xcb_get_property(connection_, 0, w, netName_, utf8_, 0, 256));
  }
  xcb_window_t found = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Freed<xcb_get_window_attributes_reply_t> attr{
        xcb_get_window_attributes_reply(connection_, attributes[i], nullptr)};
    Freed<xcb_get_property_reply_t> name{xcb_get_property_reply(connection_, names[i], nullptr)};
    if (found || !attr || !name || attr->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    const auto* text = static_cast<const char*>(xcb_get_property_value(name.reply));
    const std::string title(text,
                            static_cast<std::size_t>(xcb_get_property_value_length(name.reply)));
    if (title.starts_with(prefix)) found = windows[i];
  }
  if (!found) return std::nullopt;

  Freed<xcb_get_geometry_reply_t> geometry{
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, found), nullptr)};
  Freed<xcb_translate_coordinates_reply_t> origin{xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, found, root_, 0, 0), nullptr)};
  if (!geometry || !origin) return std::nullopt;
  return WindowArea{found, origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

std::optional<Grab> XSession::GrabArea(xcb_window_t window, int x, int y, int width,
                                       int height) const {
  xcb_generic_error_t* error = nullptr;
  Freed<xcb_get_image_reply_t> image{xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), ~0u),
      &error)};
  std::free(error);
  if (!image) return std::nullopt;
  const auto length = static_cast<std::size_t>(xcb_get_image_data_length(image.reply));
  if (length != static_cast<std::size_t>(width) * height * 4) return std::nullopt;
  Grab grab{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  std::memcpy(grab.pixels.data(), xcb_get_image_data(image.reply), length);
  for (std::uint32_t& pixel : grab.pixels) pixel &= 0xFFFFFF;
  return grab;
}

void XSession::MoveMouse(int x, int y) const {
  xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
  xcb_flush(connection_);
}

void XSession::Click(int x, int y) const {
  xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
  xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection_);
}

void XSession::PressKey(std::uint32_t keysym) const {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  Freed<xcb_get_keyboard_mapping_reply_t> mapping{xcb_get_keyboard_mapping_reply(
      connection_,
      xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
      nullptr)};
  if (!mapping) return;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.reply);
  const int perCode = mapping->keysyms_per_keycode;
  for (int code = 0; code < count; ++code) {
    if (syms[code * perCode] != keysym) continue;
    const auto keycode = static_cast<std::uint8_t>(setup->min_keycode + code);
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return;
  }
}

void XSession::Focus(xcb_window_t window) const {
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

}  // namespace kestrune::measure
