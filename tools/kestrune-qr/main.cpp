// SPDX-License-Identifier: GPL-3.0-or-later
// kestrune-qr: the program's QR encoder on the command line.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "ToolMain.h"

int main(int argc, char** argv) {
  // Over the file size limit a write then fails with EFBIG, which the
  // output reports, instead of the signal ending the program silently.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kestrune::ToolMain(args, std::cin, std::cout, std::cerr);
}
