// SPDX-License-Identifier: GPL-3.0-or-later
// compare-speed's reader: every PNG named on the command line read back by
// zxing-cpp, one line per file with the bytes it carries (a file zxing cannot
// read gives an empty line and the exit status 1).
//
// usage: kestrune-qr_readback FILE...

#include <cstdio>

#include "QrReader.h"
#include "ToolProcess.h"

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const auto png = kestrune::testing::ParsePng(kestrune::testing::ReadWholeFile(argv[i]));
    const auto bytes = png ? kestrune::testing::ReadQrBytes(png->image) : std::nullopt;
    if (!bytes) {
      std::fprintf(stderr, "kestrune-qr_readback: no QR code read from %s\n", argv[i]);
      status = 1;
    }
    const std::string line = bytes.value_or("") + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return status;
}
