// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolMain.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Batch.h"
#include "ToolSteps.h"

namespace kestrune {
namespace {

// Step 1 for one code: the text argument, else -r FILE, else standard input.
bool ReadText(const ToolOptions& options, ByteSource& in, std::string& input, ByteSink& err) {
  if (options.text) {
    input = *options.text;
    return true;
  }
  if (!options.inputFile) {
    if (ReadUpTo(in, kMaxInputBytes, input)) return true;
    Report(err, "", "cannot read standard input");
    return false;
  }
  const int fd = OpenInput(*options.inputFile, err);
  if (fd < 0) return false;
  FdSource file(fd);
  const bool read = ReadUpTo(file, kMaxInputBytes, input);
  const int readErrno = errno;
  ::close(fd);
  if (!read) {
    Report(err, "",
           "cannot read " + EscapedArgument(*options.inputFile) + ": " + std::strerror(readErrno));
  }
  return read;
}

}  // namespace

int RunTool(const ToolOptions& options, ByteSource& in, ByteSink& out, ByteSink& err) {
  // qrencode's options for symbols this encoder does not make: said before
  // anything is read or written.
  if (options.structured) {
    Report(err, "", "-S/--structured: structured symbols are not made");
    return kExitFailure;
  }
  if (options.micro) Report(err, "", "-M/--micro: Micro QR codes are not made; making a QR code");
  if (options.batch) return RunBatch(options, in, out, err);
  // 1. the input
  std::string input;
  if (!ReadText(options, in, input, err)) return kExitFailure;
  if (input.empty()) {
    Report(err, "", "No input data.");
    return kExitFailure;
  }
  TextEncoder encoder(options);
  if (input.size() > kMaxInputBytes) {
    Report(
        err, "",
        encoder.FitMessage(std::nullopt, "more than " + std::to_string(kMaxInputBytes) + " bytes"));
    return kExitFailure;
  }
  // 2. one encoding
  Encoded encoded;
  if (!EncodeText(input, options, encoder, encoded, err, "")) return kExitFailure;
  // 3. every output
  if (!WriteOutputs(encoded, options, options.outputFile, encoder, out, err, "")) {
    return kExitFailure;
  }
  return kExitOk;
}

int ToolMain(const std::vector<std::string>& args, ByteSource& in, ByteSink& out, ByteSink& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  switch (parsed.action) {
    case ParsedCommandLine::Action::kHelp:
      return out.Write(UsageText()) ? kExitOk : kExitFailure;
    case ParsedCommandLine::Action::kVersion:
      return out.Write(VersionText()) ? kExitOk : kExitFailure;
    case ParsedCommandLine::Action::kUsageError:
      Report(err, "", parsed.error);
      err.Write("Try 'kestrune-qr --help' for more information.\n");
      return kExitUsage;
    case ParsedCommandLine::Action::kRun:
      break;
  }
  return RunTool(parsed.options, in, out, err);
}

}  // namespace kestrune
