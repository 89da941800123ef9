// SPDX-License-Identifier: GPL-3.0-or-later
// compare-speed's stopwatch: runs two commands taking turns and prints the
// CPU time (user + system, microseconds) each run cost, the process and all
// it waited for, measured by the kernel rather than by the clock on the
// wall, so that other work on the machine counts for little.
//
// usage: kestrune-qr_cputime [--wall] RUNS COMMAND_A... --vs COMMAND_B...
// prints RUNS lines "A_MICROSECONDS B_MICROSECONDS"; with --wall the time
// on the wall from start to exit instead (what a wait for the disk costs,
// which no CPU counts).  A runs first in even
// pairs, B in odd ones.  Standard output of the commands goes to /dev/null;
// any exit status other than 0 ends it with status 1.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool wall = false;

long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

long long RunOnce(std::vector<char*>& argv) {
  const long long start = Now();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "kestrune-qr_cputime: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "kestrune-qr_cputime: %s failed\n", argv[0]);
    std::exit(1);
  }
  if (wall) return Now() - start;
  auto us = [](const timeval& t) { return t.tv_sec * 1000000LL + t.tv_usec; };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> a, b;
  bool second = false;
  if (argc > 1 && std::strcmp(argv[1], "--wall") == 0) {
    wall = true;
    --argc;
    ++argv;
  }
  for (int i = 2; i < argc; ++i) {
    if (!second && std::strcmp(argv[i], "--vs") == 0) {
      second = true;
    } else {
      (second ? b : a).push_back(argv[i]);
    }
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (runs < 1 || a.empty() || b.empty()) {
    std::fprintf(stderr,
                 "usage: kestrune-qr_cputime [--wall] RUNS COMMAND_A... --vs COMMAND_B...\n");
    return 2;
  }
  a.push_back(nullptr);
  b.push_back(nullptr);
  for (int i = 0; i < runs; ++i) {
    long long ta = 0, tb = 0;
    if (i % 2 == 0) {
      ta = RunOnce(a);
      tb = RunOnce(b);
    } else {
      tb = RunOnce(b);
      ta = RunOnce(a);
    }
    std::printf("%lld %lld\n", ta, tb);
  }
  return 0;
}
