// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --help and --version, answered before any window system is reached, so
// that scripts and help2man can ask on a machine without a display.

#include <optional>
#include <string>

namespace kestrune {

std::string ProgramHelpText();
std::string ProgramVersionText();

// What the command line asks, read left to right: the first of --help (-h),
// --version (-V) or a usage error decides; Qt's own options (-platform NAME,
// -display NAME, -style NAME ..., with one dash or two) are passed over with
// their values.  A usage error is an option neither knows, an option
// without its value, or an argument that is no option: the program takes
// no operands.
struct CommandLineRequest {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  std::string error;  // the one line that names what was wrong
};
CommandLineRequest ReadCommandLine(int argc, const char* const* argv);

// When the arguments ask for --help or --version, prints the text on
// standard output and gives status 0 (1 when it cannot be written); a usage
// error is one line on standard error naming the argument, then "Try
// 'kestrune --help' for more information.", status 2.  Otherwise none, and
// the arguments are left to Qt.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

}  // namespace kestrune
