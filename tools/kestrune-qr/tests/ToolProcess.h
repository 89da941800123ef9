// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test support: running a program as a process with given standard input,
// its standard output and error captured in files of a folder.

#include <filesystem>
#include <string>
#include <vector>

namespace kestrune::testing {

struct Outcome {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;
  std::string err;
};

// argv[0] is the program's path; `dir` holds the capture files.
Outcome RunProcess(const std::vector<std::string>& argv, const std::string& input,
                   const std::filesystem::path& dir);

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh folder under the test's temporary folder.
std::filesystem::path MakeTempFolder(const std::string& prefix);

}  // namespace kestrune::testing
