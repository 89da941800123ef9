// SPDX-License-Identifier: GPL-3.0-or-later
// --batch as a process: one code per line, each file read back by zxing-cpp,
// the files' names, the messages and the exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Batch.h"
#include "CommandLine.h"
#include "QrReader.h"
#include "ToolProcess.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeTempFolder("kestrune-qr-batch");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome Run(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), KESTRUNE_QR_TOOL);
    return testing::RunProcess(args, input, dir_);
  }

  // The names of the files in the folder, the capture files left out.
  std::set<std::string> Files(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

std::string WorkOrder(int i) {
  std::string digits = std::to_string(i * 7919 % 10000000);
  return "0308001000032" + std::string(7 - digits.size(), '0') + digits;
}

TEST_F(BatchTest, ThirtyLinesWithAnEmptyATooLongAndACrLfLine) {
  // Line 5 is empty, line 9 only a CR (empty too), line 12 too long for any
  // code, line 20 ends in CR LF, and the last line has no line end.
  std::string list;
  std::vector<std::string> expected(31);
  for (int n = 1; n <= 30; ++n) {
    std::string line = WorkOrder(n);
    if (n == 7) line = "工作单号-[后坛]" + WorkOrder(n);
    if (n == 5) line = "";
    if (n == 12) line = std::string(3000, 'a');
    expected[n] = line;
    if (n == 9) {
      list += "\r\n";
      expected[n] = "";
    } else if (n == 20) {
      list += line + "\r\n";
    } else {
      list += line + (n == 30 ? "" : "\n");
    }
  }
  const fs::path listFile = dir_ / "list.txt", out = dir_ / "codes";
  testing::WriteWholeFile(listFile, list);
  fs::create_directory(out);

  const Outcome outcome =
      Run({"--batch", "-r", listFile.string(), "-s", "2", "-o", (out / "wo-%n.png").string()});
  EXPECT_EQ(outcome.status, kExitFailure);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "kestrune-qr: line 12: the text needs 24020 data bits and does not fit any version at "
            "level M (at most 18672 data bits in version 40)\n"
            "kestrune-qr: 1 of 28 lines made no code\n");

  std::set<std::string> names;
  for (int n = 1; n <= 30; ++n) {
    if (n != 5 && n != 9 && n != 12) names.insert("wo-" + std::to_string(n) + ".png");
  }
  EXPECT_EQ(Files(out), names);  // no temporary file left behind either
  for (int n = 1; n <= 30; ++n) {
    if (n == 5 || n == 9 || n == 12) continue;
    const auto png =
        testing::ParsePng(testing::ReadWholeFile(out / ("wo-" + std::to_string(n) + ".png")));
    ASSERT_TRUE(png) << n;
    EXPECT_EQ(testing::ReadQrBytes(png->image), expected[n]) << "line " << n;
  }
}

TEST_F(BatchTest, EveryLineMadeItsCodeFromStandardInput) {
  const Outcome outcome =
      Run({"--batch", "-t", "SVG", "-o", (dir_ / "100%%-%n").string()}, "A1\nB2\nC3\n");
  EXPECT_EQ(outcome.status, kExitOk) << outcome.err;
  EXPECT_EQ(outcome.out + outcome.err, "");
  for (const char* name : {"100%-1", "100%-2", "100%-3"}) {
    EXPECT_NE(testing::ReadWholeFile(dir_ / name).find("<svg"), std::string::npos) << name;
  }
}

TEST_F(BatchTest, TextTypesPrintOneCodeAfterAnother) {
  const Outcome batch = Run({"--batch", "-t", "ASCII", "-m", "1"}, "HELLO\n\n0308\r\nWORLD");
  ASSERT_EQ(batch.status, kExitOk) << batch.err;
  std::string single;
  for (const char* text : {"HELLO", "0308", "WORLD"})
    single += Run({"-t", "ASCII", "-m", "1", text}).out;
  EXPECT_EQ(batch.out, single);
}

TEST_F(BatchTest, ALineThatCannotBeConvertedIsNamedAndTheRunGoesOn) {
  const Outcome outcome = Run({"--batch", "--encoding", "ansi", "--info"}, "工作\nA😀\nOK\n");
  EXPECT_EQ(outcome.status, kExitFailure);
  EXPECT_EQ(outcome.err,
            "kestrune-qr: line 2: the conversion to code page 936 would replace 1 character code "
            "page 936 cannot hold, the first at byte 2 (--lossy replaces them by \"?\")\n"
            "kestrune-qr: 1 of 3 lines made no code\n");
  // Two reports, one for each line that made its code.
  EXPECT_EQ(outcome.out.find("version: 1\n"), 0u);
  EXPECT_NE(outcome.out.find("segments: alphanumeric 2\n"), std::string::npos);
}

// With --lossy the line makes its code: its replacement is a warning with
// the line's number, not an error, and the run succeeds.
TEST_F(BatchTest, ALossyLineIsAWarningWithItsNumber) {
  const Outcome outcome =
      Run({"--batch", "--encoding", "ansi", "--lossy", "--info"}, "工作\nA😀\nOK\n");
  EXPECT_EQ(outcome.status, kExitOk);
  EXPECT_EQ(outcome.err,
            "kestrune-qr: warning: line 2: replaced 1 character code page 936 cannot hold by "
            "\"?\"\n");
}

TEST_F(BatchTest, UnreadableListFails) {
  const Outcome outcome = Run({"--batch", "-r", (dir_ / "missing.txt").string()});
  EXPECT_EQ(outcome.status, kExitFailure);
  EXPECT_NE(outcome.err.find("cannot read"), std::string::npos) << outcome.err;
}

TEST(BatchFileNameTest, NumberAndPercent) {
  const std::tuple<const char*, long, const char*> cases[] = {
      {"%n.png", 1, "1.png"},    {"codes/wo-%n.svg", 1000, "codes/wo-1000.svg"},
      {"%%n-%n", 7, "%n-7"},     {"%n-%n", 12, "12-12"},
      {"100%%/%n", 3, "100%/3"},
  };
  for (const auto& [pattern, number, name] : cases) {
    EXPECT_EQ(BatchFileName(pattern, number), name) << pattern;
  }
}

}  // namespace
}  // namespace kestrune
