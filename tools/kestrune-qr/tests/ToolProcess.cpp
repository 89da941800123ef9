// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

// POSIX leaves this declaration to the program; passing it on gives the child the same environment
// as the test.
extern char** environ;

namespace kestrune::testing {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are; a file that cannot be opened yields an empty string.
std::string ReadWholeFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteWholeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

fs::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (fs::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the six X in place, so it needs a writable string.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

Outcome RunProcess(const std::vector<std::string>& args, const std::string& input,
                   const fs::path& dir) {
  const fs::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
  // The temporary stream closes at the end of this statement, so the input is complete before the
  // child opens it. Files instead of pipes also mean that large output cannot block the child.
  std::ofstream(in, std::ios::binary) << input;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The spawn call wants mutable, null-terminated pointers; they point into this copy, which must
  // stay unchanged until the call returns.
  std::vector<std::string> argv = args;
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  pid_t pid;
  Outcome outcome;
  const int spawned =
      posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // On failure pid is not usable, so return before waitpid, with status still -1.
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    return outcome;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = ReadWholeFile(out);
  outcome.err = ReadWholeFile(err);
  fs::remove(in);
  fs::remove(out);
  fs::remove(err);
  return outcome;
}

}  // namespace kestrune::testing
