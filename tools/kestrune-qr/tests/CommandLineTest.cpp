// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "CommandLine.h"
#include "ToolMain.h"

namespace kestrune {
namespace {

using Args = std::vector<std::string>;

// --- the parser: good command lines and what they set ---

struct GoodLine {
  const char* name;
  Args args;
  void (*expect)(ToolOptions&);  // the defaults changed as the line asks
};

void PrintTo(const GoodLine& c, std::ostream* os) {
  *os << c.name;
}

class GoodCommandLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodCommandLineTest, SetsOptions) {
  const ParsedCommandLine parsed = ParseCommandLine(GetParam().args);
  ASSERT_EQ(parsed.action, ParsedCommandLine::Action::kRun) << parsed.error;
  const ToolOptions& got = parsed.options;
  ToolOptions want;
  GetParam().expect(want);
  EXPECT_EQ(got.text, want.text);
  EXPECT_EQ(got.encoding, want.encoding);
  EXPECT_EQ(got.version, want.version);
  EXPECT_EQ(got.level, want.level);
  EXPECT_EQ(got.mask, want.mask);
  EXPECT_EQ(got.outputFile, want.outputFile);
  EXPECT_EQ(got.format, want.format);
  EXPECT_EQ(got.scale, want.scale);
  EXPECT_EQ(got.matrix, want.matrix);
  EXPECT_EQ(got.info, want.info);
  EXPECT_EQ(got.invert, want.invert);
}

const GoodLine kGoodLines[] = {
    {"Defaults", {}, [](ToolOptions&) {}},
    {"TextArgument", {"0308001000032"}, [](ToolOptions& o) { o.text = "0308001000032"; }},
    {"DashIsStandardInput", {"-"}, [](ToolOptions&) {}},
    {"EmptyTextArgument", {""}, [](ToolOptions& o) { o.text = ""; }},
    {"TextAfterDoubleDash", {"--", "-5"}, [](ToolOptions& o) { o.text = "-5"; }},
    {"EncodingUtf8",
     {"--encoding", "utf8", "x"},
     [](ToolOptions& o) {
       o.text = "x";
       o.encoding = InputEncoding::kUtf8;
     }},
    {"EncodingRawWithEquals",
     {"--encoding=raw"},
     [](ToolOptions& o) { o.encoding = InputEncoding::kRaw; }},
    {"EncodingAnsiUpperCase", {"--encoding", "ANSI"}, [](ToolOptions&) {}},
    {"VersionForty", {"--version", "40"}, [](ToolOptions& o) { o.version = 40; }},
    {"VersionZeroWithEquals", {"--version=0"}, [](ToolOptions&) {}},
    {"LevelLowerCase", {"--level", "h"}, [](ToolOptions& o) { o.level = 4; }},
    {"LevelQ", {"--level=Q"}, [](ToolOptions& o) { o.level = 3; }},
    {"LevelLastWins", {"--level", "L", "--level", "H"}, [](ToolOptions& o) { o.level = 4; }},
    {"MaskAuto", {"--mask", "auto"}, [](ToolOptions& o) { o.mask = -1; }},
    {"MaskSeven", {"--mask", "7"}, [](ToolOptions& o) { o.mask = 7; }},
    {"MaskZero", {"--mask=0"}, [](ToolOptions& o) { o.mask = 0; }},
    {"OutputPngUpperCase",
     {"-o", "a.PNG"},
     [](ToolOptions& o) {
       o.outputFile = "a.PNG";
       o.format = PictureFormat::kPng;
     }},
    {"OutputPgm",
     {"--output=b.pgm"},
     [](ToolOptions& o) {
       o.outputFile = "b.pgm";
       o.format = PictureFormat::kPgm;
     }},
    {"OutputSvgDottedFolder",
     {"--output", "dir.v2/c.svg"},
     [](ToolOptions& o) {
       o.outputFile = "dir.v2/c.svg";
       o.format = PictureFormat::kSvg;
     }},
    {"ScaleRange",
     {"--scale", "1", "-o", "a.svg"},
     [](ToolOptions& o) {
       o.scale = 1;
       o.outputFile = "a.svg";
       o.format = PictureFormat::kSvg;
     }},
    {"ScaleMaximumBeforeOutput",
     {"--scale=40", "--output", "a.png"},
     [](ToolOptions& o) {
       o.scale = 40;
       o.outputFile = "a.png";
       o.format = PictureFormat::kPng;
     }},
    {"Flags",
     {"--matrix", "--info", "--invert", "A"},
     [](ToolOptions& o) {
       o.text = "A";
       o.matrix = true;
       o.info = true;
       o.invert = true;
     }},
    {"TextBeforeOptions",
     {"HELLO", "--level", "Q", "--version", "2"},
     [](ToolOptions& o) {
       o.text = "HELLO";
       o.version = 2;
       o.level = 3;
     }},
};

INSTANTIATE_TEST_SUITE_P(Lines, GoodCommandLineTest, ::testing::ValuesIn(kGoodLines),
                         [](const ::testing::TestParamInfo<GoodLine>& info) {
                           return info.param.name;
                         });

// --- the parser: bad command lines and the one-line reason ---

struct BadLine {
  const char* name;
  Args args;
  const char* reason;  // part of the error text
};

void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.name;
}

class BadCommandLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLineTest, IsUsageError) {
  const ParsedCommandLine parsed = ParseCommandLine(GetParam().args);
  ASSERT_EQ(parsed.action, ParsedCommandLine::Action::kUsageError);
  EXPECT_NE(parsed.error.find(GetParam().reason), std::string::npos) << parsed.error;
}

const BadLine kBadLines[] = {
    {"UnknownLongOption", {"--bogus"}, "unknown option \"--bogus\""},
    {"UnknownShortOption", {"-x"}, "unknown option"},
    {"ValueOnFlag", {"--matrix=1"}, "unknown option"},
    {"TwoTexts", {"a", "b"}, "one text argument"},
    {"VersionWithoutValue", {"--version"}, "--version needs a value"},
    {"VersionTooBig", {"--version", "41"}, "bad --version"},
    {"VersionNegative", {"--version", "-1"}, "bad --version"},
    {"VersionWithSign", {"--version", "+3"}, "bad --version"},
    {"VersionTrailingJunk", {"--version", "3a"}, "bad --version"},
    {"VersionEmpty", {"--version="}, "bad --version"},
    {"VersionHuge", {"--version", "99999999999999999999"}, "bad --version"},
    {"LevelUnknown", {"--level", "X"}, "bad --level"},
    {"LevelTwoLetters", {"--level", "MM"}, "bad --level"},
    {"LevelNumber", {"--level", "2"}, "bad --level"},
    {"MaskTooBig", {"--mask", "8"}, "bad --mask"},
    {"MaskMinusOne", {"--mask", "-1"}, "bad --mask"},
    {"EncodingUnknown", {"--encoding", "gbk"}, "bad --encoding"},
    {"ScaleZero", {"--scale", "0"}, "bad --scale"},
    {"ScaleTooBig", {"--scale", "41"}, "bad --scale"},
    {"ScaleWithoutOutput", {"--scale", "3", "A"}, "--scale needs -o FILE"},
    {"ScaleForTheTerminalReports", {"--matrix", "--info", "--scale=2"}, "--scale needs -o FILE"},
    {"OutputWithoutFile", {"-o"}, "-o needs a file name"},
    {"OutputEmptyFile", {"-o", ""}, "needs a file name"},
    {"OutputEqualsEmpty", {"--output="}, "needs a file name"},
    {"OutputUnknownExtension", {"-o", "x.jpg"}, "unknown picture type"},
    {"OutputNoExtension", {"-o", "picture"}, "unknown picture type"},
    {"OutputDotOnlyInFolder", {"-o", "dir.png/picture"}, "unknown picture type"},
};

INSTANTIATE_TEST_SUITE_P(Lines, BadCommandLineTest, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<BadLine>& info) {
                           return info.param.name;
                         });

// --- whole runs in-process: exit status and the message's stream ---

struct ToolRun {
  const char* name;
  Args args;
  std::string input;  // standard input
  int status;
  const char* out;  // part of standard output ("" = anything)
  const char* err;  // part of standard error ("" = must be empty)
};

void PrintTo(const ToolRun& c, std::ostream* os) {
  *os << c.name;
}

class ToolRunTest : public ::testing::TestWithParam<ToolRun> {};

TEST_P(ToolRunTest, ExitStatusAndMessage) {
  const ToolRun& run = GetParam();
  std::istringstream in(run.input);
  std::ostringstream out, err;
  EXPECT_EQ(ToolMain(run.args, in, out, err), run.status);
  EXPECT_NE(out.str().find(run.out), std::string::npos) << out.str();
  if (*run.err == '\0') {
    EXPECT_EQ(err.str(), "");
  } else {
    EXPECT_NE(err.str().find(run.err), std::string::npos) << err.str();
  }
}

// Capacities from ISO/IEC 18004, Table 7: 1-H 9, 3-H 26, 1-M 16, 40-L 2956 data codewords.
const ToolRun kRuns[] = {
    {"Help", {"--help"}, "", kExitOk, "usage: kestrune-qr", ""},
    {"UsageErrorShowsUsage", {"--bogus"}, "", kExitUsage, "", "usage: kestrune-qr"},
    {"BadValueShowsUsage", {"--level", "Z", "x"}, "", kExitUsage, "", "bad --level \"Z\""},
    {"InfoFromArgument", {"--info", "HELLO"}, "", kExitOk, "version: 1\nlevel: M\n", ""},
    {"InfoFromStandardInput", {"--info"}, "HELLO WORLD", kExitOk, "version: 1", ""},
    {"InfoFromDash", {"--info", "-", "--level", "Q"}, "12345", kExitOk, "level: Q", ""},
    {"TooLongForVersionOneH",
     {"--version", "1", "--level", "H", std::string(30, 'a')},
     "",
     kExitFailure,
     "",
     "does not fit version 1 at level H (at most 72 data bits)"},
    {"TooLongForVersionThreeH",
     {"--version", "3", "--level", "H", std::string(40, 'a')},
     "",
     kExitFailure,
     "",
     "the text needs 332 data bits and does not fit version 3 at level H (at most 208 data bits)"},
    {"TooLongForAnyVersion",
     {"--level", "L", std::string(3000, 'a')},
     "",
     kExitFailure,
     "",
     "does not fit any version at level L (at most 23648 data bits in version 40)"},
    {"TooManyDigits",
     {std::string(8000, '1')},
     "",
     kExitFailure,
     "",
     "(8000 bytes) does not fit any version"},
    {"EndlessStandardInputIsCut",
     {},
     std::string(kMaxInputBytes + 10, '1'),
     kExitFailure,
     "",
     "(more than 65536 bytes) does not fit"},
    {"FitsExactlyVersionOneM", {"--version", "1", std::string(14, 'a')}, "", kExitOk, "█", ""},
    {"ScaleWithoutOutputShowsUsage",
     {"--scale", "3", "A"},
     "",
     kExitUsage,
     "",
     "kestrune-qr: --scale needs -o FILE\n\nusage: kestrune-qr"},
    {"UnwritableFile",
     {"-o", "/nonexistent-folder/x.png", "A"},
     "",
     kExitFailure,
     "",
     "cannot write /nonexistent-folder/x.png"},
};

// --- what the conversion replaced, one line on standard error ---

const ToolRun kReplacements[] = {
    {"InvalidUtf8ToAnsi",
     {"--info"},
     "A\xff\xfe"
     "B",
     kExitOk,
     "version: 1",
     "kestrune-qr: replaced 2 invalid UTF-8 sequences by \"?\"\n"},
    {"CharactersCodePageLacks",
     {"--info", "A😀工😀"},
     "",
     kExitOk,
     "version: 1",
     "kestrune-qr: replaced 2 characters code page 936 cannot hold by \"?\"\n"},
    {"BothKindsInOneLine",
     {"--info"},
     "\xc0😀?",
     kExitOk,
     "version: 1",
     "kestrune-qr: replaced 1 invalid UTF-8 sequence and 1 character code page 936 cannot hold "
     "by \"?\"\n"},
    {"WellFormedReplacementCharacterToAnsi",
     {"--info", "\xef\xbf\xbd"},
     "",
     kExitOk,
     "version: 1",
     "kestrune-qr: replaced 1 character code page 936 cannot hold by \"?\"\n"},
    {"InvalidUtf8ToUtf8",
     {"--encoding", "utf8", "--info"},
     "A\xed\xa0\x80",  // an encoded surrogate: one ill-formed sequence per byte
     kExitOk,
     "version: 1",
     "kestrune-qr: replaced 3 invalid UTF-8 sequences by U+FFFD\n"},
    {"NoticeAlsoWhenTheTextDoesNotFit",
     {"--version", "1", "--level", "H", "\xff" + std::string(30, 'a')},
     "",
     kExitFailure,
     "",
     "kestrune-qr: replaced 1 invalid UTF-8 sequence by \"?\"\n"},
    // Nothing replaced: question marks and U+FFFD of the text itself, € and
    // Chinese in code page 936, any byte in raw.
    {"OwnQuestionMarksToAnsi", {"--info", "工?€?"}, "", kExitOk, "version: 1", ""},
    {"OwnReplacementCharacterToUtf8",
     {"--encoding", "utf8", "--info", "?\xef\xbf\xbd"},
     "",
     kExitOk,
     "version: 1",
     ""},
    {"RawReplacesNothing", {"--encoding", "raw", "--info"}, "\xff\xc0", kExitOk, "version: 1", ""},
};

INSTANTIATE_TEST_SUITE_P(Replacements, ToolRunTest, ::testing::ValuesIn(kReplacements),
                         [](const ::testing::TestParamInfo<ToolRun>& info) {
                           return info.param.name;
                         });

INSTANTIATE_TEST_SUITE_P(Runs, ToolRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<ToolRun>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace kestrune
