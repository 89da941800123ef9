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
         "Qt's own options (such as -platform NAME, -display NAME and -style NAME) are\n"
         "taken as well; any other option is an error (exit status 2).\n";
}

std::string ProgramVersionText() {
  return "kestrune " KESTRUNE_VERSION
         "\n"
         "Copyright (C) the Kestrune authors.\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

namespace {

// The options Qt's application objects and the X11 platform read, without
// their dashes: with a value, or standing alone.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",        "platformpluginpath",
                                                    "platformtheme",   "plugin",
                                                    "qwindowgeometry", "qwindowicon",
                                                    "qwindowtitle",    "session",
                                                    "display",         "name",
                                                    "title",           "style",
                                                    "stylesheet",      "qmljsdebugger"};
constexpr std::string_view kQtOptionsAlone[] = {"reverse", "widgetcount", "sync",
                                                "nograb",  "dograb",      "testability"};

template <std::size_t N>
bool Contains(const std::string_view (&names)[N], std::string_view name) {
  for (std::string_view known : names) {
    if (known == name) return true;
  }
  return false;
}

// The argument as it can be shown on a terminal: control characters (and
// the backslash) written as escapes, so that none of them acts there.
std::string Shown(std::string_view arg) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char ch : arg) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace

CommandLineRequest ReadCommandLine(int argc, const char* const* argv) {
  using Action = CommandLineRequest::Action;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return {Action::Help, {}};
    if (arg == "--version" || arg == "-V") return {Action::Version, {}};
    if (arg == "--") {
      if (i + 1 < argc) return {Action::UsageError, "unexpected argument " + Shown(argv[i + 1])};
      break;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      return {Action::UsageError, "unexpected argument " + Shown(arg)};
    }
    // Qt takes its options with one dash or two, and some as NAME=VALUE.
    std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    if (equals != std::string_view::npos) {
      if (Contains(kQtOptionsWithValue, name.substr(0, equals))) continue;
      return {Action::UsageError, "unknown option " + Shown(arg)};
    }
    if (Contains(kQtOptionsAlone, name)) continue;
    if (Contains(kQtOptionsWithValue, name)) {
      if (i + 1 >= argc) return {Action::UsageError, "option " + Shown(arg) + " needs a value"};
      ++i;
      continue;
    }
    return {Action::UsageError, "unknown option " + Shown(arg)};
  }
  return {};
}

std::optional<int> AnswerInformationOptions(int argc, char** argv) {
  const CommandLineRequest request = ReadCommandLine(argc, argv);
  std::string text;
  switch (request.action) {
    case CommandLineRequest::Action::Run:
      return std::nullopt;
    case CommandLineRequest::Action::UsageError: {
      const std::string said =
          "kestrune: " + request.error + "\nTry 'kestrune --help' for more information.\n";
      std::fwrite(said.data(), 1, said.size(), stderr);
      return 2;
    }
    case CommandLineRequest::Action::Help:
      text = ProgramHelpText();
      break;
    case CommandLineRequest::Action::Version:
      text = ProgramVersionText();
      break;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

}  // namespace kestrune
