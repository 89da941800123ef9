// SPDX-License-Identifier: GPL-3.0-or-later
// kestrune-qr: the program's QR encoder on the command line.

#include <csignal>
#include <string>
#include <vector>

#include "ToolIo.h"
#include "ToolMain.h"

int main(int argc, char** argv) {
  // Over the file size limit a write then fails with EFBIG, which the
  // output reports, instead of the signal ending the program silently.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  kestrune::FdSource in(0);
  kestrune::FdSink out(1), err(2);
  return kestrune::ToolMain(args, in, out, err);
}
