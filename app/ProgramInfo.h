// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --help and --version, answered before any window system is reached, so
// that scripts and help2man can ask on a machine without a display.

#include <optional>
#include <string>

namespace kestrune {

std::string ProgramHelpText();
std::string ProgramVersionText();

// When the arguments ask for --help or --version (or -h, -V), prints the text
// on standard output and gives the exit status; otherwise none, and the
// arguments are left to Qt.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

}  // namespace kestrune
