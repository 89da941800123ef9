// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds the CLIPBOARD selection of a display and answers the requests for
// it as UTF-8 text, the way a program the worker copied from would.  Serve()
// must run while the measured program reads the clipboard.

#include <xcb/xcb.h>

#include <string>

namespace kestrune::measure {

class XSession;

class ClipboardOwner {
 public:
  explicit ClipboardOwner(const XSession& session);

  // Owns the clipboard with `utf8` as its text; true once the server says
  // this window owns it.
  bool SetText(std::string utf8);
  // Answers every request waiting on the connection.
  void Serve();

 private:
  void Answer(const xcb_selection_request_event_t& request);

  const XSession& session_;
  xcb_window_t window_ = 0;
  xcb_atom_t clipboard_, targets_, utf8_, plain_, string_;
  std::string text_;
};

}  // namespace kestrune::measure
