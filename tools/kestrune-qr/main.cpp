// SPDX-License-Identifier: GPL-3.0-or-later
// kestrune-qr: the program's QR encoder on the command line.

#include <iostream>
#include <string>
#include <vector>

#include "ToolMain.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kestrune::ToolMain(args, std::cin, std::cout, std::cerr);
}
