// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramInfo.h"

#include <cstdio>
#include <string_view>

#ifndef KESTRUNE_VERSION
// Taken when the build defines no version. A replacement must be a string literal too, since
// ProgramVersionText joins it to its neighbours at compile time.
#define KESTRUNE_VERSION "unknown"
#endif

namespace kestrune {

std::string ProgramHelpText() {
  return "Usage: kestrune [OPTION]...\n"
         "Collect work-order numbers into a list and show clipboard text as a QR code.\n"
         "\n"
         "Kestrune opens its work-order list window, which stays on top of all others and\n"
         "docks into the top-left corner of the screen.  Its copy button puts the list on\n"
         "the clipboard, and its QR button shows the clipboard's text as a QR code in a\n"
         "window of its own, which closes itself after a minute.  The interface is in\n"
         "simplified Chinese.\n"
         "\n"
         "Options:\n"
         "  -h, --help     display this help and exit\n"
         "  -V, --version  output version information and exit\n"
         "\n"
         "Qt's own options (such as -platform and -display) are taken as well.\n";
}

std::string ProgramVersionText() {
  return "kestrune " KESTRUNE_VERSION
         "\n"
         "Copyright (C) the Kestrune authors.\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The first option that matches decides: `-V --help` prints the version text alone. Arguments that
// match nothing are passed over, so `-platform xcb --help` still prints the help.
std::optional<int> AnswerInformationOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A bare -- ends the search, so a --help behind it gives no answer here.
    if (arg == "--") break;
    std::string text;
    if (arg == "--help" || arg == "-h") {
      text = ProgramHelpText();
    } else if (arg == "--version" || arg == "-V") {
      text = ProgramVersionText();
    } else {
      continue;
    }
    // Standard output may be buffered, so a full disk can show up only at the flush. Status 0
    // needs both a complete write and a good flush; either failure gives 1.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written ? 0 : 1;
  }
  return std::nullopt;
}

}  // namespace kestrune
