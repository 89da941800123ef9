// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardOwner.h"

#include <cstdlib>
#include <cstring>

#include "XSession.h"

namespace kestrune::measure {

ClipboardOwner::ClipboardOwner(const XSession& session)
    : session_(session),
      clipboard_(session.Atom("CLIPBOARD")),
      targets_(session.Atom("TARGETS")),
      utf8_(session.Atom("UTF8_STRING")),
      plain_(session.Atom("text/plain;charset=utf-8")),
      string_(XCB_ATOM_STRING) {
  xcb_connection_t* c = session.Connection();
  window_ = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, session.Root(), 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_flush(c);
}

bool ClipboardOwner::SetText(std::string utf8) {
  text_ = std::move(utf8);
  xcb_connection_t* c = session_.Connection();
  xcb_set_selection_owner(c, window_, clipboard_, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard_), nullptr);
  const bool owned = owner && owner->owner == window_;
  std::free(owner);
  return owned;
}

void ClipboardOwner::Serve() {
  xcb_connection_t* c = session_.Connection();
  while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
    if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
      Answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
    }
    std::free(event);
  }
}

void ClipboardOwner::Answer(const xcb_selection_request_event_t& request) {
  xcb_connection_t* c = session_.Connection();
  const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
  xcb_atom_t answered = property;
  if (request.selection != clipboard_) {
    answered = XCB_ATOM_NONE;
  } else if (request.target == targets_) {
    const xcb_atom_t offered[] = {targets_, utf8_, plain_, string_};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 4,
                        offered);
  } else if (request.target == utf8_ || request.target == plain_ || request.target == string_) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                        static_cast<std::uint32_t>(text_.size()), text_.data());
  } else {
    answered = XCB_ATOM_NONE;
  }
  xcb_selection_notify_event_t notify;
  std::memset(&notify, 0, sizeof notify);
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = answered;
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_flush(c);
}

}  // namespace kestrune::measure
