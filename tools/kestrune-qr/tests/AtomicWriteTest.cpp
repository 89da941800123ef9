// SPDX-License-Identifier: GPL-3.0-or-later
// A picture file is replaced whole or not at all: when the new one cannot be
// written (a full disk, a file size limit, a read-only folder) the old file
// stays as it was and no temporary file is left beside it.  The disk and the
// folder are small tmpfs mounts in a mount namespace of their own (root only;
// unshare(1)), the limit is the shell's ulimit, with SIGXFSZ left as the
// shell found it (the default ends a process that crosses the limit).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "QrReader.h"
#include "ToolProcess.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

struct FailedWrite {
  const char* name;
  bool needsMount;
  // Shell lines run with $tool, $folder (where code.png lies) and $text set;
  // they run the tool so that its write fails.
  const char* script;
};

void PrintTo(const FailedWrite& c, std::ostream* os) {
  *os << c.name;
}

const FailedWrite kFailures[] = {
    {"FullDisk", true,
     "mount -t tmpfs -o size=64k tmpfs \"$folder\"\n"
     "cp \"$old\" \"$folder/code.png\"\n"
     "head -c 40000 /dev/zero > \"$folder/filler\"\n"
     "\"$tool\" -s 40 -o \"$folder/code.png\" \"$text\"\n"},
    {"ReadOnlyFolder", true,
     "mount -t tmpfs -o size=1m tmpfs \"$folder\"\n"
     "cp \"$old\" \"$folder/code.png\"\n"
     "mount -o remount,ro \"$folder\"\n"
     "\"$tool\" -o \"$folder/code.png\" \"$text\"\n"},
    {"FileSizeLimit", false,
     "cp \"$old\" \"$folder/code.png\"\n"
     "(ulimit -f 8; exec \"$tool\" -s 40 -o \"$folder/code.png\" \"$text\")\n"},
};

class AtomicWriteTest : public ::testing::TestWithParam<FailedWrite> {
 protected:
  void SetUp() override {
    dir_ = testing::MakeTempFolder("kestrune-qr-write");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(AtomicWriteTest, OldFileStaysWholeAndNoTemporaryIsLeft) {
  const FailedWrite& c = GetParam();
  if (c.needsMount && (geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0)) {
    GTEST_SKIP() << "mounting a tmpfs needs root and unshare";
  }
  const fs::path old = dir_ / "old.png", folder = dir_ / "folder";
  fs::create_directory(folder);
  const std::string oldBytes = "an older picture, not to be lost";
  std::ofstream(old, std::ios::binary) << oldBytes;
  // After the run, still inside the namespace: the folder's listing and the
  // file's bytes, for the checks below.
  const std::string script = std::string(c.script) +
                             "echo \"status=$?\" >&2\n"
                             "ls -A \"$folder\" >&2\n"
                             "cat \"$folder/code.png\"\n";
  std::vector<std::string> argv;
  if (c.needsMount) argv = {"unshare", "-m", "--propagation", "private"};
  argv.insert(argv.end(),
              {"sh", "-c", "tool=$1 folder=$2 old=$3 text=$4\n" + script, "sh", KESTRUNE_QR_TOOL,
               folder.string(), old.string(), std::string(2000, 'x')});
  const testing::Outcome outcome = testing::RunProcess(argv, {}, dir_);
  EXPECT_EQ(outcome.out, oldBytes);
  EXPECT_NE(outcome.err.find("kestrune-qr: cannot write "), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("status=1\n"), std::string::npos) << outcome.err;
  // Only what the script put there: no temporary file.
  const std::string listing = outcome.err.substr(outcome.err.find("status=1\n") + 9);
  EXPECT_TRUE(listing == "code.png\n" || listing == "code.png\nfiller\n") << listing;
}

INSTANTIATE_TEST_SUITE_P(Failures, AtomicWriteTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailedWrite>& info) {
                           return info.param.name;
                         });

// A good write replaces the file whole, through a link into another folder;
// a new file gets the usual mode, an old one keeps its own.
TEST(AtomicWriteSuccessTest, ReplacesThroughALinkAndKeepsTheMode) {
  const fs::path dir = testing::MakeTempFolder("kestrune-qr-write");
  ASSERT_FALSE(dir.empty());
  fs::create_directory(dir / "real");
  const fs::path target = dir / "real" / "code.png", link = dir / "link.png";
  std::ofstream(target) << "old";
  chmod(target.c_str(), 0640);
  fs::create_symlink(target, link);
  const testing::Outcome outcome =
      testing::RunProcess({KESTRUNE_QR_TOOL, "-o", link.string(), "HELLO"}, {}, dir);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(fs::is_symlink(link));
  const auto png = testing::ParsePng(testing::ReadWholeFile(target));
  ASSERT_TRUE(png);
  EXPECT_EQ(testing::ReadQrBytes(png->image), "HELLO");
  struct stat st{};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "real")) ++entries;
  EXPECT_EQ(entries, 1u);

  const fs::path fresh = dir / "fresh.svg";
  const mode_t mask = umask(022);
  EXPECT_EQ(testing::RunProcess({KESTRUNE_QR_TOOL, "-o", fresh.string(), "A"}, {}, dir).status, 0);
  umask(mask);
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  fs::remove_all(dir);
}

// Links stay what they are: a symbolic link (also a dangling one, and one
// relative to its folder) is written through to the file it names; a file
// with another hard link is written in place, so both names show the new
// picture.
TEST(AtomicWriteSuccessTest, LinksStayLinks) {
  const struct {
    const char* name;
    const char* link;    // written to, below the test folder
    const char* target;  // the file that must hold the picture
    const char* setUp;   // shell lines run in the test folder first
  } rows[] = {
      {"dangling symlink", "link.png", "real/new.png", "ln -s \"$PWD/real/new.png\" link.png"},
      {"relative symlink chain", "a.png", "real/code.png",
       "echo old > real/code.png; ln -s real/code.png b.png; ln -s b.png a.png"},
      {"hard link", "hard.png", "real/code.png",
       "echo old > real/code.png; ln real/code.png hard.png"},
  };
  for (const auto& row : rows) {
    const fs::path dir = testing::MakeTempFolder("kestrune-qr-links");
    ASSERT_FALSE(dir.empty());
    fs::create_directory(dir / "real");
    ASSERT_EQ(std::system(("cd '" + dir.string() + "' && " + row.setUp).c_str()), 0) << row.name;
    struct stat before{};
    lstat((dir / row.link).c_str(), &before);
    const testing::Outcome outcome =
        testing::RunProcess({KESTRUNE_QR_TOOL, "-o", (dir / row.link).string(), "LINKED"}, {}, dir);
    EXPECT_EQ(outcome.status, 0) << row.name << ": " << outcome.err;
    const auto png = testing::ParsePng(testing::ReadWholeFile(dir / row.target));
    ASSERT_TRUE(png) << row.name;
    EXPECT_EQ(testing::ReadQrBytes(png->image), "LINKED") << row.name;
    struct stat after{};
    ASSERT_EQ(lstat((dir / row.link).c_str(), &after), 0) << row.name;
    EXPECT_EQ(S_ISLNK(after.st_mode), S_ISLNK(before.st_mode)) << row.name;
    EXPECT_EQ(after.st_nlink, before.st_nlink) << row.name;
    if (!S_ISLNK(before.st_mode)) {
      EXPECT_EQ(after.st_ino, before.st_ino) << row.name;
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "real")) ++entries;
    EXPECT_EQ(entries, 1u) << row.name << ": a temporary file was left";
    fs::remove_all(dir);
  }
}

// The user's own read-only file (0444) is refused, as any program that
// opens it for writing is refused, though the folder would allow a rename.
// Root may write any file, so the tool runs as nobody when the test is root.
TEST(AtomicWriteSuccessTest, ReadOnlyFileIsRefused) {
  const fs::path dir = testing::MakeTempFolder("kestrune-qr-readonly");
  ASSERT_FALSE(dir.empty());
  const fs::path target = dir / "code.png";
  std::ofstream(target) << "old";
  chmod(target.c_str(), 0444);
  std::vector<std::string> argv = {KESTRUNE_QR_TOOL, "-o", target.string(), "HELLO"};
  if (geteuid() == 0) {
    if (std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true") != 0) {
      GTEST_SKIP() << "no setpriv to run as nobody";
    }
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    argv.insert(argv.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  }
  const testing::Outcome outcome = testing::RunProcess(argv, {}, dir);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("cannot write "), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("Permission denied"), std::string::npos) << outcome.err;
  EXPECT_EQ(testing::ReadWholeFile(target), "old");
  struct stat st{};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kestrune
