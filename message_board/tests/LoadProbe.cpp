// SPDX-License-Identifier: GPL-3.0-or-later
// A library that, when anything loads it, writes the file named by
// KESTRUNE_LOAD_PROBE: the tests give it wherever a driver might be talked
// into loading a library, and the file says whether one was.

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void Loaded() {
  const char* path = std::getenv("KESTRUNE_LOAD_PROBE");
  if (path == nullptr) return;
  if (std::FILE* file = std::fopen(path, "w")) std::fclose(file);
}

}  // namespace

// The entry point SQLite looks for in this file, so that a load the test
// asks for on purpose succeeds and leaves no error behind.
extern "C" int sqlite3_messageboardloadprobe_init(void*, char**, const void*) {
  return 0;
}
