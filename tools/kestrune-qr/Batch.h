// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --batch: one code per line of the input.

#include <string>

#include "CommandLine.h"
#include "ToolIo.h"

namespace kestrune {

// Makes a code of every line of -r FILE or `in` (LF or CR LF; empty lines
// skipped), written to the -o pattern or, for the text types and the
// reports, one after another to `out`.  A line that makes no code is
// reported on err with its number and the next line is taken.  kExitOk when
// every line made its code, else kExitFailure.
int RunBatch(const ToolOptions& options, ByteSource& in, ByteSink& out, ByteSink& err);

// The -o pattern of a batch for line `number`: %n its number, %% one "%".
std::string BatchFileName(const std::string& pattern, long number);

}  // namespace kestrune
