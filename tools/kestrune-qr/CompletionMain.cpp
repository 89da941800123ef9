// SPDX-License-Identifier: GPL-3.0-or-later
// Writes kestrune-qr's bash completion, made from its option table, to the
// file named on the command line; run by the build.

#include <cstdio>

#include "CommandLine.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrune-qr_completion FILE\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const std::string script = kestrune::BashCompletion();
  const bool written = std::fwrite(script.data(), 1, script.size(), f) == script.size();
  if (std::fclose(f) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
