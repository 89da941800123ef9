// SPDX-License-Identifier: GPL-3.0-or-later
// The built kestrune-qr run as a process: its .pgm read back by zxing-cpp
// must carry exactly the expected bytes (code page 936 bytes checked with the
// iconv program, UTF-8 bytes with xxd).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "QrReader.h"
#include "ToolProcess.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// Takes two hex digits per byte, so "b9a4" becomes the bytes 0xB9 0xA4. The test i + 1 < size
// drops a lone last digit and lets an empty string give an empty result; a pair that does not
// begin with a hex digit makes stoi throw.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

std::string ReadAll(const fs::path& path) {
  return testing::ReadWholeFile(path);
}

using testing::Outcome;

// Each test gets its own folder, which holds both the pictures the tool writes and the captured
// streams of its runs. RunProcess uses the names stdin, stdout and stderr there, so a test must
// not give its own files those names.
class ToolProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeTempFolder("kestrune-qr");
    // MakeTempFolder reports failure as an empty path. The fatal check skips the test body, which
    // would otherwise write relative to the current directory.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool with args; standard input from `input` (empty when none).
  Outcome Run(const std::vector<std::string>& args, const std::string& input = {}) {
    // RunProcess takes the program from the first element, so the tool's path goes in front of the
    // caller's arguments.
    std::vector<std::string> argv = {KESTRUNE_QR_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing::RunProcess(argv, input, dir_);
  }

  // Runs the tool writing a .pgm and returns what zxing reads from it.
  std::optional<std::string> EncodeAndRead(std::vector<std::string> args, const std::string& input,
                                           std::optional<testing::GreyImage>* image = nullptr) {
    const fs::path pgm = dir_ / "symbol.pgm";
    // The output option goes first and leaves the caller's arguments in order: {"-", "--level",
    // "H"} becomes -o <pgm> - --level H. args is a by-value copy, so the caller's list is
    // unchanged.
    args.insert(args.begin(), {"-o", pgm.string()});
    const Outcome outcome = Run(args, input);
    // EXPECT and not ASSERT, because gtest's fatal checks need a function returning void. After a
    // failed run the code goes on, and a missing picture file is simply read as an empty string.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // With -o the picture goes to the file, so standard output has to stay empty.
    EXPECT_EQ(outcome.out, "");
    const auto parsed = testing::ParsePgm(ReadAll(pgm));
    // Stored before the check below, so the caller also sees an empty optional when the picture
    // could not be parsed.
    if (image) *image = parsed;
    if (!parsed) return std::nullopt;
    return testing::ReadQrBytes(*parsed);
  }

  fs::path dir_;
};

// One row of the table. The name becomes part of the gtest test name, so it must be unique and
// made of letters, digits and underscores.
struct RoundTrip {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string expected;  // the bytes the symbol must carry
};

// gtest finds this by argument-dependent lookup and uses it in messages; without it a failing row
// would be shown as a dump of the struct's bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.name;
}

class RoundTripTest : public ToolProcessTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, ReaderGetsExpectedBytes) {
  // Compares an optional with a string: an unreadable symbol gives nullopt, which equals no
  // string, so it cannot pass for a symbol with empty content.
  EXPECT_EQ(EncodeAndRead(GetParam().args, GetParam().input), GetParam().expected);
}

// Four characters of two bytes each, then 13 ASCII digits: 21 bytes. It must be defined above the
// table, which copies it while the file's globals are initialised in order.
const std::string kOrderNumberAnsi = FromHex("b9a4d7f7b5a5bac530333038303031303030303332");
// The same text with three bytes per Chinese character: 12 + 13 = 25 bytes.
const std::string kOrderNumberUtf8 = FromHex("e5b7a5e4bd9ce58d95e58fb730333038303031303030303332");

// Every byte from 0x80 to 0xFF, which no conversion may touch by default.
std::string HighBytes() {
  std::string bytes;
  for (int b = 0x80; b <= 0xff; ++b) bytes += static_cast<char>(b);
  return bytes;
}
const std::string kHighBytes = HighBytes();

const RoundTrip kRoundTrips[] = {
    {"Ascii", {"HELLO WORLD"}, "", "HELLO WORLD"},
    // Without --encoding the bytes go in as given, as qrencode puts them.
    {"ChineseBytesByDefault", {"工作单号0308001000032"}, "", kOrderNumberUtf8},
    {"AccentBytesByDefault", {"café"}, "", "caf\xc3\xa9"},
    {"HighBytesByDefault", {}, kHighBytes, kHighBytes},
    {"ChineseAnsi", {"--encoding", "ansi", "工作单号0308001000032"}, "", kOrderNumberAnsi},
    {"ChineseUtf8", {"--encoding", "utf8", "工作单号0308001000032"}, "", kOrderNumberUtf8},
    {"ExportedListAnsi",
     {"--encoding", "ansi", "工作单号-[后坛]03080010000320000001-[后坛]000002"},
     "",
     FromHex("b9a4d7f7b5a5bac52d5bbaf3ccb35d30333038303031303030303332303030303030312d5bbaf3ccb35d"
             "303030303032")},
    {"DistrictWordsAnsi",
     {"--encoding", "ansi", "台区后坛装表"},
     "",
     FromHex("cca8c7f8baf3ccb3d7b0b1ed")},
    {"EmojiBecomesQuestionMarkWhenLossy", {"--encoding", "ansi", "--lossy", "A😀B"}, "", "A?B"},
    {"Utf8RepairsMalformedInputWhenLossy",
     {"--encoding", "utf8", "--lossy"},
     "A\xff",
     "A\xef\xbf\xbd"},
    {"RawStandardInputUntouched",
     {"--encoding", "raw"},
     std::string("\xb9\xa4\xff\x00z\n", 6),
     std::string("\xb9\xa4\xff\x00z\n", 6)},
    {"StandardInputKeepsNewline", {}, "工作单号\n", FromHex("e5b7a5e4bd9ce58d95e58fb70a")},
    {"DashIsTheText", {"-", "--level", "H"}, "0308001000032", "-"},
    {"FixedVersionLevelMask",
     {"-v", "7", "--level", "Q", "--mask", "5", "--encoding", "ansi", "工作单号0308001000032"},
     "",
     kOrderNumberAnsi},
    {"LongChineseText",
     {"--encoding", "ansi", std::string(600, 'x') + "工作单号"},
     "",
     std::string(600, 'x') + FromHex("b9a4d7f7b5a5bac5")},
};

INSTANTIATE_TEST_SUITE_P(Texts, RoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                           return info.param.name;
                         });

TEST_F(ToolProcessTest, ScaleLevelAndSizeOfThePicture) {
  std::optional<testing::GreyImage> image;
  EXPECT_EQ(EncodeAndRead({"-v", "5", "--level", "H", "--scale", "3", "KESTRUNE"}, "", &image),
            "KESTRUNE");
  // Fatal, because the lines below dereference the optional.
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, (37 + 8) * 3);  // version 5 is 37 modules, quiet zone 4 each side
  EXPECT_EQ(image->height, image->width);
  EXPECT_EQ(testing::ReadQrLevel(*image), "H");
  // The quiet zone is white: the first 4 modules of the first row.
  for (int x = 0; x < 12; ++x) EXPECT_EQ(image->pixels[x], 255) << x;
}

// A reader undoes whichever mask the symbol names, so reading back alone would not show that
// --mask was obeyed. The --info run checks that the requested number was used.
TEST_F(ToolProcessTest, EveryMaskReadsBack) {
  for (int mask = 0; mask <= 7; ++mask) {
    const std::string m = std::to_string(mask);
    EXPECT_EQ(EncodeAndRead({"--mask", m, "MASK 0308"}, ""), "MASK 0308") << "mask " << mask;
    EXPECT_NE(Run({"--info", "--mask", m, "MASK 0308"}).out.find("mask: " + m + "\n"),
              std::string::npos);
  }
}

TEST_F(ToolProcessTest, InfoReportsWhatWasEncoded) {
  // Compared as a whole, so the order of the lines, the mask chosen by default and the final
  // newline all count. The capacity of 128 bits is the 16 data bytes of version 1 at level M.
  const Outcome outcome = Run({"--info", "0308001000032"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // 13 digits: mode 4 + count 10 + 4 groups of 10 + 4 bits + terminator 4.
  EXPECT_EQ(outcome.out,
            "version: 1\nlevel: M\nmask: 0\nsegments: numeric 13\ndata bits: 62\n"
            "capacity: 128 data bits\n");
}

TEST_F(ToolProcessTest, MatrixReadsBack) {
  const Outcome outcome = Run({"--matrix", "--encoding", "utf8", "工作单号"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  std::vector<bool> dark;
  std::istringstream lines(outcome.out);
  std::string line;
  int side = 0;
  while (std::getline(lines, line)) {
    // Keeps the length of the last line only; the total below must be its square, which catches a
    // missing or surplus row.
    side = static_cast<int>(line.size());
    for (char c : line) dark.push_back(c == '1');
  }
  ASSERT_EQ(dark.size(), static_cast<std::size_t>(side) * side);
  // The margin of 4 modules is added here, since the reader needs a quiet zone around the symbol.
  EXPECT_EQ(testing::ReadQrBytes(testing::ModulesToImage(dark, side, 4)),
            FromHex("e5b7a5e4bd9ce58d95e58fb7"));
}

TEST_F(ToolProcessTest, TerminalIsTheDefault) {
  const Outcome outcome = Run({"HELLO"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // Version 1 with its quiet zone: 29 modules, so 15 lines of 29 characters,
  // the first all light (blocks).
  std::istringstream lines(outcome.out);
  std::string line, first;
  int count = 0;
  while (std::getline(lines, line)) {
    // Only the first line is kept; it shows two of the four quiet rows at the top, hence no dark
    // half in it.
    if (count++ == 0) first = line;
  }
  EXPECT_EQ(count, 15);
  std::string light;
  // Each block is three bytes in UTF-8, so the expected line is 87 bytes long for 29 columns.
  for (int i = 0; i < 29; ++i) light += "█";
  EXPECT_EQ(first, light);
}

TEST_F(ToolProcessTest, TooLongTextFailsWithLimit) {
  // Lower-case letters need byte mode: 100 of them take 800 bits before any header, far above the
  // 208 of version 3 at level H. Status 1 marks text that cannot be encoded, as opposed to 2 for
  // wrong usage.
  const Outcome outcome =
      Run({"-v", "3", "--strict-version", "--level", "H", std::string(100, 'a')});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("does not fit version 3 at level H (at most 208 data bits)"),
            std::string::npos)
      << outcome.err;
}

TEST_F(ToolProcessTest, UsageErrorsExitTwoWithUsage) {
  // The first element names its type because bare braces alone would not let the compiler deduce
  // the list's element type. Mask 9 is outside 0 to 7, and --scale, accepted with -o in other
  // tests, is refused here without it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--nope"},
                                               {"-o"},
                                               {"-t", "PNG", "A"},
                                               {"--mask", "9"},
                                               {"--scale", "3", "A"}}) {
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 2) << args[0];
    EXPECT_NE(outcome.err.find("Try 'kestrune-qr --help'"), std::string::npos) << args[0];
    EXPECT_EQ(outcome.out, "") << args[0];
  }
}

TEST_F(ToolProcessTest, PngIsOneBitAndReadsBack) {
  const fs::path file = dir_ / "symbol.png";
  const Outcome outcome =
      Run({"-o", file.string(), "--scale", "3", "--encoding", "ansi", "工作单号0308001000032"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out + outcome.err, "");
  const auto read = testing::ParsePng(ReadAll(file));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bitDepth, 1);
  EXPECT_EQ(read->colourType, 0);
  // 8 bytes and 13 digits need version 2 (25 modules) at M, quiet zone 4 each side.
  EXPECT_EQ(read->image.width, (25 + 8) * 3);
  EXPECT_EQ(read->image.height, read->image.width);
  EXPECT_EQ(testing::ReadQrBytes(read->image), kOrderNumberAnsi);
}

TEST_F(ToolProcessTest, PngAndSvgFilesAreWritten) {
  for (const char* name : {"symbol.png", "symbol.svg"}) {
    const fs::path file = dir_ / name;
    const Outcome outcome = Run({"-o", file.string(), "A"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string bytes = ReadAll(file);
    // rfind with position 0 can match only at the start, so the PNG signature must come first,
    // while the svg tag may stand anywhere.
    EXPECT_TRUE(bytes.rfind("\x89PNG", 0) == 0 || bytes.find("<svg") != std::string::npos) << name;
  }
}

}  // namespace
}  // namespace kestrune
