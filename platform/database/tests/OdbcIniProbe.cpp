// SPDX-License-Identifier: GPL-3.0-or-later
// The board's private data source as one run of the program uses it:
//   odbcini_probe RUNTIME-FOLDER TMP-FOLDER
// prints "folder=<the folder it chose>", waits for a line on standard input
// (the test plants things meanwhile), writes the file and prints
// "written=1" or "written=0", waits for another line and ends, removing
// what it made.

#include <cstdio>
#include <iostream>
#include <string>

#include "PrivateOdbcIni.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  kestrune::PrivateOdbcIni ini(argv[1], argv[2]);
  std::printf("folder=%s\n", ini.Folder().c_str());
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  const bool written = ini.Write("[kestrune-board-1]\nDriver = FreeTDS\nServer = db1\n");
  std::printf("written=%d\n", written ? 1 : 0);
  std::fflush(stdout);
  std::getline(std::cin, line);
  return 0;
}
