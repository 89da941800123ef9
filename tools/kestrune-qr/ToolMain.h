// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What main() does, with the streams passed in so a test can run it in-process.

#include <iosfwd>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace kestrune {

// Standard input longer than this is not read further: no text of that size
// fits a QR code (code page 936 keeps at least one byte of every four UTF-8
// bytes, and 7089 bytes is the most any symbol carries), and an endless
// stream must not hang the tool.
inline constexpr std::size_t kMaxInputBytes = 65536;

// Parses args (without the program name) and runs; returns the exit status.
int ToolMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err);

// Encodes and writes what the options ask for; returns kExitOk or kExitFailure
// with a message on err.
int RunTool(const ToolOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kestrune
