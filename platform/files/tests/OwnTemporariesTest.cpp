// SPDX-License-Identifier: GPL-3.0-or-later
// Which files of a folder count as the program's own temporaries, and that
// a cleanup removes those of ended runs and nothing else.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "OwnTemporaries.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

TEST(OwnTemporariesTest, OnlyTheExactFormIsATemporary) {
  const struct {
    const char* entry;
    const char* name;
    pid_t pid;
  } cases[] = {
      {".kestrune.conf.kestrune-4242-Ab12Zz", "kestrune.conf", 4242},
      {".kestrune.conf.kestrune-4242-Ab12Zz", "", 4242},
      {".12.png.kestrune-qr-7-000000", "", 7},
      {".kestrune.conf.backup", "kestrune.conf", 0},   // the user's
      {".kestrune.conf.Ab12Zz", "kestrune.conf", 0},   // mkstemp of another program
      {".kestrune.conf.kestrune-4242-Ab12Z", "", 0},   // five letters
      {".kestrune.conf.kestrune-4242-Ab1_Zz", "", 0},  // not a letter
      {".kestrune.conf.kestrune--Ab12Zz", "", 0},      // no process
      {".kestrune.conf.kestrune-0042-Ab12Zz", "", 0},  // not as written
      {".kestrune.conf.kestrune-x42-Ab12Zz", "", 0},
      {"kestrune.conf.kestrune-4242-Ab12Zz", "", 0},  // not hidden
      {".kestrune.conf.kestrune-4242-Ab12Zz", "other.conf", 0},
      {".kestrune-4242-Ab12Zz", "", 0},       // no file name
      {".x.my-kestrune-4242-Ab12Zz", "", 0},  // another mark
  };
  for (const auto& c : cases) {
    const std::string_view mark =
        std::string_view(c.entry).find("kestrune-qr") != std::string_view::npos ? "kestrune-qr"
                                                                                : "kestrune";
    EXPECT_EQ(OwnTemporaryProcess(c.entry, mark, c.name), c.pid) << c.entry << " / " << c.name;
  }
}

// A process id that has ended: a child that has been waited for.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(OwnTemporariesTest, ACleanupRemovesOnlyTemporariesOfEndedRuns) {
  const fs::path dir = fs::temp_directory_path() / ("own-temporaries-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string ended = std::to_string(EndedProcess());
  const std::string own = std::to_string(getpid());
  const std::set<std::string> kept = {
      "kestrune.conf",
      ".kestrune.conf.backup",
      ".kestrune.conf.Ab12Zz",
      ".kestrune.conf.kestrune-1-Ab12Zz",  // a process that runs
      ".kestrune.conf.kestrune-" + own + "-Ab12Zz",
      ".other.conf.kestrune-" + ended + "-Ab12Zz",  // another file's, when a name is given
  };
  const std::string left = ".kestrune.conf.kestrune-" + ended + "-Ab12Zz";
  for (const std::string& name : kept) std::ofstream(dir / name) << "x";
  std::ofstream(dir / left) << "x";
  fs::create_directory(dir / (".kestrune.conf.kestrune-" + ended + "-Folder"));

  RemoveTemporariesOfEndedRuns(dir.string() + "/", "kestrune", "kestrune.conf");
  std::set<std::string> now;
  for (const auto& entry : fs::directory_iterator(dir)) now.insert(entry.path().filename());
  std::set<std::string> expected = kept;
  expected.insert(".kestrune.conf.kestrune-" + ended + "-Folder");
  EXPECT_EQ(now, expected);
  fs::remove_all(dir);
}

TEST(OwnTemporariesTest, ANewTemporaryCarriesTheMarkAndTheProcess) {
  const fs::path dir = fs::temp_directory_path() / ("own-temporaries-n" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string temporary;
  const int fd = CreateOwnTemporary((dir / "a.png").string(), "kestrune-qr", 0600, temporary);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(OwnTemporaryProcess(fs::path(temporary).filename().string(), "kestrune-qr", "a.png"),
            getpid());
  struct stat st{};
  ASSERT_EQ(lstat(temporary.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kestrune
