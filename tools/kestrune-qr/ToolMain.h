// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What main() does, with the streams passed in so a test can run it in-process.

#include <string>
#include <vector>

#include "CommandLine.h"
#include "ToolIo.h"

namespace kestrune {

// Standard input longer than this is not read further, and a longer line of
// a batch is reported as too long: no text of that size fits a QR code (code
// page 936 keeps at least one byte of every four UTF-8 bytes, and 7089 bytes
// is the most any symbol carries), and an endless stream must not hang the
// tool.
inline constexpr std::size_t kMaxInputBytes = 65536;

// Parses args (without the program name) and runs; returns the exit status.
int ToolMain(const std::vector<std::string>& args, ByteSource& in, ByteSink& out, ByteSink& err);

// Runs what the options ask for in three steps: read the input, encode it
// once, write every output; with options.batch the same for every line.
// Returns kExitOk or kExitFailure with a message on err.
int RunTool(const ToolOptions& options, ByteSource& in, ByteSink& out, ByteSink& err);

}  // namespace kestrune
