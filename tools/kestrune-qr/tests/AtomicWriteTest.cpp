// SPDX-License-Identifier: GPL-3.0-or-later
// A picture file is replaced whole or not at all: when the new one cannot be
// written (a full disk, a file size limit, a read-only folder) the old file
// stays as it was and no temporary file is left beside it.  The disk and the
// folder are small tmpfs mounts in a mount namespace of their own (root only;
// unshare(1)), the limit is the shell's ulimit.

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
     "trap '' XFSZ\n"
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
  struct stat st {};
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

}  // namespace
}  // namespace kestrune
