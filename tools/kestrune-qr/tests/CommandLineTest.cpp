// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "CommandLine.h"
#include "ToolIo.h"
#include "ToolMain.h"

namespace kestrune {
namespace {

using Args = std::vector<std::string>;

// --- the parser: good command lines and what they set ---

struct GoodLine {
  // Ends the generated test's name, so it must be unique within its table and hold only letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  // Without the program name, as ToolMain receives them; an empty list is a run with no arguments
  // at all.
  Args args;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*expect)(ToolOptions&);  // the defaults changed as the line asks
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodLine. Without it a failure would print the struct's raw bytes.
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
  EXPECT_EQ(got.inputFile, want.inputFile);
  EXPECT_EQ(got.encoding, want.encoding);
  EXPECT_EQ(got.lossy, want.lossy);
  EXPECT_EQ(got.batch, want.batch);
  EXPECT_EQ(got.version, want.version);
  EXPECT_EQ(got.strictVersion, want.strictVersion);
  EXPECT_EQ(got.margin, want.margin);
  EXPECT_EQ(got.level, want.level);
  EXPECT_EQ(got.mask, want.mask);
  EXPECT_EQ(got.outputFile, want.outputFile);
  EXPECT_EQ(got.type, want.type);
  EXPECT_EQ(got.style.scale, want.style.scale);
  EXPECT_EQ(got.style.dpi, want.style.dpi);
  EXPECT_EQ(got.style.foreground, want.style.foreground);
  EXPECT_EQ(got.style.background, want.style.background);
  EXPECT_EQ(got.matrix, want.matrix);
  EXPECT_EQ(got.info, want.info);
  EXPECT_EQ(got.invert, want.invert);
  EXPECT_EQ(got.byteMode, want.byteMode);
  EXPECT_EQ(got.ignoreCase, want.ignoreCase);
  EXPECT_EQ(got.kanji, want.kanji);
  EXPECT_EQ(got.micro, want.micro);
  EXPECT_EQ(got.structured, want.structured);
  EXPECT_EQ(got.verbose, want.verbose);
  EXPECT_EQ(got.style.svgInline, want.style.svgInline);
}

const GoodLine kGoodLines[] = {
    {"Defaults", {}, [](ToolOptions&) {}},
    // qrencode's segmentation and symbol options, alone and together as
    // getopt takes them; -c and -i, the later wins.
    {"QrencodeFlags",
     {"-8", "-k", "-i", "-M", "-S", "--rle", "--svg-path", "--inline", "--verbose"},
     [](ToolOptions& o) {
       o.byteMode = o.kanji = o.ignoreCase = o.micro = o.structured = o.verbose = true;
       o.style.svgInline = true;
     }},
    {"QrencodeLongFlags",
     {"--8bit", "--kanji", "--ignorecase", "--micro", "--structured"},
     [](ToolOptions& o) { o.byteMode = o.kanji = o.ignoreCase = o.micro = o.structured = true; }},
    {"CaseSensitiveAfterIgnoreCase", {"-i", "--casesensitive"}, [](ToolOptions&) {}},
    {"IgnoreCaseAfterCaseSensitive", {"-c", "-i"}, [](ToolOptions& o) { o.ignoreCase = true; }},
    {"FlagsTogether",
     {"-8ki", "-lH", "x"},
     [](ToolOptions& o) {
       o.byteMode = o.kanji = o.ignoreCase = true;
       o.level = 4;
       o.text = "x";
     }},
    {"FlagsTogetherEndingInAValue",
     {"-8v", "5", "-iv7"},
     [](ToolOptions& o) {
       o.byteMode = o.ignoreCase = true;
       o.version = 7;
     }},
    {"TextArgument", {"0308001000032"}, [](ToolOptions& o) { o.text = "0308001000032"; }},
    // As in qrencode: "-" is a text, the first text is taken and the others
    // passed over, and a text wins over -r.
    {"DashIsAText", {"-"}, [](ToolOptions& o) { o.text = "-"; }},
    {"FirstOfTwoTexts", {"a", "b"}, [](ToolOptions& o) { o.text = "a"; }},
    {"FirstTextAroundOptions",
     {"abc", "-l", "H", "def"},
     [](ToolOptions& o) {
       o.text = "abc";
       o.level = 4;
     }},
    {"TextBesideReadFrom",
     {"-r", "list.txt", "A"},
     [](ToolOptions& o) {
       o.text = "A";
       o.inputFile = "list.txt";
     }},
    {"EmptyTextArgument", {""}, [](ToolOptions& o) { o.text = ""; }},
    {"TextAfterDoubleDash", {"--", "-5"}, [](ToolOptions& o) { o.text = "-5"; }},
    {"EncodingUtf8",
     {"--encoding", "utf8", "x"},
     [](ToolOptions& o) {
       o.text = "x";
       o.encoding = InputEncoding::kUtf8;
     }},
    {"EncodingRawAfterAnsi", {"--encoding=ansi", "--encoding=raw"}, [](ToolOptions&) {}},
    {"EncodingAnsiUpperCase",
     {"--encoding", "ANSI", "--lossy"},
     [](ToolOptions& o) {
       o.encoding = InputEncoding::kAnsi;
       o.lossy = true;
     }},
    {"BatchToTheTerminal", {"--batch"}, [](ToolOptions& o) { o.batch = true; }},
    {"BatchPatternIsPng",
     {"--batch", "-r", "list.txt", "-o", "out/%n-100%%"},
     [](ToolOptions& o) {
       o.batch = true;
       o.inputFile = "list.txt";
       o.outputFile = "out/%n-100%%";
       o.type = OutputType::kPng;
     }},
    {"BatchSvgPattern",
     {"--batch", "-o", "code-%n.svg", "-s", "2"},
     [](ToolOptions& o) {
       o.batch = true;
       o.outputFile = "code-%n.svg";
       o.type = OutputType::kSvg;
       o.style.scale = 2;
     }},
    {"BatchTextToStandardOutput",
     {"--batch", "-t", "ASCII", "-o", "-"},
     [](ToolOptions& o) {
       o.batch = true;
       o.type = OutputType::kAscii;
       o.outputFile = "-";
     }},
    {"VersionForty", {"--symbol-version", "40"}, [](ToolOptions& o) { o.version = 40; }},
    {"VersionZeroWithEquals", {"--symbol-version=0"}, [](ToolOptions&) {}},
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
       o.type = OutputType::kPng;
     }},
    {"OutputPgm",
     {"--output=b.pgm"},
     [](ToolOptions& o) {
       o.outputFile = "b.pgm";
       o.type = OutputType::kPgm;
     }},
    {"OutputSvgDottedFolder",
     {"--output", "dir.v2/c.svg"},
     [](ToolOptions& o) {
       o.outputFile = "dir.v2/c.svg";
       o.type = OutputType::kSvg;
     }},
    {"ScaleRange",
     {"--scale", "1", "-o", "a.svg"},
     [](ToolOptions& o) {
       o.style.scale = 1;
       o.outputFile = "a.svg";
       o.type = OutputType::kSvg;
     }},
    {"ScaleMaximumBeforeOutput",
     {"--scale=40", "--output", "a.png"},
     [](ToolOptions& o) {
       o.style.scale = 40;
       o.outputFile = "a.png";
       o.type = OutputType::kPng;
     }},
    {"Reports",
     {"--matrix", "--info", "A"},
     [](ToolOptions& o) {
       o.text = "A";
       o.matrix = true;
       o.info = true;
       o.type.reset();
     }},
    {"ReportsBesideAPicture",
     {"--info", "-o", "a.svg"},
     [](ToolOptions& o) {
       o.info = true;
       o.outputFile = "a.svg";
       o.type = OutputType::kSvg;
     }},
    {"InvertTheTerminal", {"--invert"}, [](ToolOptions& o) { o.invert = true; }},
    // qrencode's short options, and its long names.
    {"QrencodeShortOptions",
     {"-l", "H", "-v", "5", "-s", "3", "-m", "2", "-t", "EPS", "-o", "-", "X"},
     [](ToolOptions& o) {
       o.text = "X";
       o.level = 4;
       o.version = 5;
       o.style.scale = 3;
       o.margin = 2;
       o.type = OutputType::kEps;
       o.outputFile = "-";
     }},
    {"ShortValuesGlued",
     {"-lq", "-v7", "-s10", "-m0", "-tpng", "-oa.out"},
     [](ToolOptions& o) {
       o.level = 3;
       o.version = 7;
       o.style.scale = 10;
       o.margin = 0;
       o.type = OutputType::kPng;
       o.outputFile = "a.out";
     }},
    {"QrencodeLongNames",
     {"--symversion=3", "--strict-version", "--size=2", "--margin=1", "--type=svg"},
     [](ToolOptions& o) {
       o.version = 3;
       o.strictVersion = true;
       o.style.scale = 2;
       o.margin = 1;
       o.type = OutputType::kSvg;
     }},
    {"TypeOverridesTheName",
     {"-t", "SVG", "-o", "a.png"},
     [](ToolOptions& o) {
       o.type = OutputType::kSvg;
       o.outputFile = "a.png";
     }},
    {"InvertedTypeName",
     {"-t", "UTF8i"},
     [](ToolOptions& o) {
       o.type = OutputType::kUtf8;
       o.invert = true;
     }},
    {"AnsiUtf8ToStandardOutput",
     {"-t", "ANSIUTF8", "-o", "-"},
     [](ToolOptions& o) {
       o.type = OutputType::kAnsiUtf8;
       o.outputFile = "-";
     }},
    {"ReadFromFile", {"-r", "list.txt"}, [](ToolOptions& o) { o.inputFile = "list.txt"; }},
    {"DpiAndColours",
     {"-d", "300", "--foreground=FF000080", "--background", "ffffff", "-o", "a.png"},
     [](ToolOptions& o) {
       o.style.dpi = 300;
       o.style.foreground = Rgba{255, 0, 0, 128};
       o.outputFile = "a.png";
       o.type = OutputType::kPng;
     }},
    // Without -t a name that says no picture type makes a PNG, as in qrencode.
    {"UnknownExtensionIsPng",
     {"-o", "x.jpg"},
     [](ToolOptions& o) {
       o.outputFile = "x.jpg";
       o.type = OutputType::kPng;
     }},
    {"DotOnlyInFolderIsPng",
     {"-o", "dir.svg/picture"},
     [](ToolOptions& o) {
       o.outputFile = "dir.svg/picture";
       o.type = OutputType::kPng;
     }},
    {"PngToStandardOutput",
     {"-o", "-"},
     [](ToolOptions& o) {
       o.outputFile = "-";
       o.type = OutputType::kPng;
     }},
    {"TextBeforeOptions",
     {"HELLO", "--level", "Q", "-v", "2"},
     [](ToolOptions& o) {
       o.text = "HELLO";
       o.version = 2;
       o.level = 3;
     }},
};

// The prefix, suite and row name combine, giving for example
// Lines/GoodCommandLineTest.SetsOptions/MaskSeven to filter on.
INSTANTIATE_TEST_SUITE_P(Lines, GoodCommandLineTest, ::testing::ValuesIn(kGoodLines),
                         [](const ::testing::TestParamInfo<GoodLine>& info) {
                           return info.param.name;
                         });

// --- the parser: bad command lines and the one-line reason ---

struct BadLine {
  const char* name;
  Args args;
  // Searched for anywhere in the message, so later wording may change as long as this part stays.
  const char* reason;  // part of the error text
};

void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.name;
}

class BadCommandLineTest : public ::testing::TestWithParam<BadLine> {};

// Only the action and the message are checked; the options of a refused line are left unexamined.
TEST_P(BadCommandLineTest, IsUsageError) {
  const ParsedCommandLine parsed = ParseCommandLine(GetParam().args);
  ASSERT_EQ(parsed.action, ParsedCommandLine::Action::kUsageError);
  // Prints the whole message on failure, as the expected part alone would not show what was
  // reported instead.
  EXPECT_NE(parsed.error.find(GetParam().reason), std::string::npos) << parsed.error;
}

const BadLine kBadLines[] = {
    {"UnknownLongOption", {"--bogus"}, "unknown option \"--bogus\""},
    {"UnknownShortOption", {"-x"}, "unknown option"},
    {"ValueOnFlag", {"--matrix=1"}, "unknown option"},
    {"UnknownFlagAmongFlags", {"-8x"}, "unknown option \"-x\""},
    {"DashAmongFlags", {"-8-"}, "unknown option \"-8-\""},
    {"VersionWithoutValue", {"-v"}, "-v needs a value"},
    {"VersionTooBig", {"-v", "41"}, "bad -v"},
    {"VersionNegative", {"--symbol-version", "-1"}, "bad --symbol-version"},
    {"VersionWithSign", {"-v", "+3"}, "bad -v"},
    {"VersionTrailingJunk", {"-v3a"}, "bad -v \"3a\""},
    {"VersionEmpty", {"--symbol-version="}, "bad --symbol-version"},
    {"VersionHuge", {"-v", "99999999999999999999"}, "bad -v"},
    {"ProgramVersionTakesNoValue", {"--version=1"}, "unknown option"},
    {"TypeUnknown", {"-t", "XPM"}, "bad -t \"XPM\": use PNG, SVG"},
    {"MarginTooBig", {"-m", "101"}, "bad -m"},
    {"DpiZero", {"-d", "0", "-o", "a.png"}, "bad -d"},
    {"ColourName", {"--foreground", "red", "-o", "a.png"}, "bad --foreground \"red\""},
    {"ColourShort", {"--background=FFF", "-o", "a.png"}, "use RRGGBB or RRGGBBAA"},
    {"ColourOnText", {"--foreground=FF0000", "-t", "UTF8"}, "apply to PNG, SVG and EPS only"},
    {"DpiOnEps", {"-d", "300", "-o", "a.eps"}, "-d/--dpi applies to PNG and SVG only"},
    {"SizeOnText", {"-s", "3", "-t", "ASCII"}, "-s/--size needs a picture type"},
    {"InvertOnPicture", {"--invert", "-o", "a.png"}, "--invert applies to"},
    {"InvertOnAnsi", {"--invert", "-t", "ANSI"}, "--invert applies to"},
    {"PngToTheTerminal", {"-t", "PNG", "A"}, "a binary picture needs -o FILE"},
    {"BatchWithText", {"--batch", "A"}, "--batch reads its lines from -r FILE"},
    {"BatchPngToStandardOutput", {"--batch", "-o", "-"}, "--batch writes pictures to -o PATTERN"},
    {"BatchSvgToTheTerminal", {"--batch", "-t", "SVG"}, "--batch writes pictures to -o PATTERN"},
    {"BatchPatternWithoutNumber", {"--batch", "-o", "a.png"}, "needs %n"},
    {"BatchPatternPercentThenN", {"--batch", "-o", "%%n.png"}, "needs %n"},
    {"BatchPatternUnknownPercent", {"--batch", "-o", "%n-%d.png"}, "bad -o pattern \"%n-%d.png\""},
    {"BatchPatternEndsInPercent", {"--batch", "-o", "%n%"}, "bad -o pattern"},
    {"LossyTakesNoValue", {"--lossy=yes"}, "unknown option"},
    {"AliasNeedsItsValue", {"--scale"}, "--scale needs a value"},
    {"ReadFromWithoutFile", {"-r"}, "-r needs a file name"},
    {"LevelUnknown", {"--level", "X"}, "bad --level"},
    {"LevelTwoLetters", {"--level", "MM"}, "bad --level"},
    {"LevelNumber", {"--level", "2"}, "bad --level"},
    {"MaskTooBig", {"--mask", "8"}, "bad --mask"},
    {"MaskMinusOne", {"--mask", "-1"}, "bad --mask"},
    {"EncodingUnknown", {"--encoding", "gbk"}, "bad --encoding"},
    {"ScaleZero", {"--scale", "0"}, "bad --scale"},
    {"ScaleTooBig", {"--scale", "41"}, "bad --scale"},
    {"ScaleWithoutOutput", {"--scale", "3", "A"}, "-s/--size needs a picture type"},
    {"ScaleForTheReports", {"--matrix", "--info", "--scale=2"}, "-s/--size needs a picture type"},
    {"OutputWithoutFile", {"-o"}, "-o needs a file name"},
    {"OutputEmptyFile", {"-o", ""}, "needs a file name"},
    {"OutputEqualsEmpty", {"--output="}, "needs a file name"},
};

// The prefix "Lines" can be used again because the suite is a different one.
INSTANTIATE_TEST_SUITE_P(Lines, BadCommandLineTest, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<BadLine>& info) {
                           return info.param.name;
                         });

// --- whole runs in-process: exit status and the message's stream ---

struct ToolRun {
  const char* name;
  Args args;
  // Rows with bytes that are not valid UTF-8 mostly come through here; a text argument takes
  // precedence and leaves this unread.
  std::string input;  // standard input
  int status;
  const char* out;  // part of standard output ("" = anything)
  // Empty is the strict case here, unlike for out: a run that should pass without a notice must
  // not print one.
  const char* err;  // part of standard error ("" = must be empty)
};

void PrintTo(const ToolRun& c, std::ostream* os) {
  *os << c.name;
}

class ToolRunTest : public ::testing::TestWithParam<ToolRun> {};

TEST_P(ToolRunTest, ExitStatusAndMessage) {
  const ToolRun& run = GetParam();
  StringSource in(run.input);
  StringSink out, err;
  EXPECT_EQ(ToolMain(run.args, in, out, err), run.status);
  EXPECT_NE(out.text.find(run.out), std::string::npos) << out.text;
  if (*run.err == '\0') {
    EXPECT_EQ(err.text, "");
  } else {
    EXPECT_NE(err.text.find(run.err), std::string::npos) << err.text;
  }
}

// Capacities from ISO/IEC 18004, Table 7: 1-H 9, 3-H 26, 1-M 16, 40-L 2956 data codewords.
const ToolRun kRuns[] = {
    {"Help", {"--help"}, "", kExitOk, "Usage: kestrune-qr", ""},
    {"ShortHelp", {"-h"}, "", kExitOk, "-V, --version", ""},
    {"ProgramVersion", {"--version"}, "", kExitOk, "kestrune-qr " KESTRUNE_VERSION "\n", ""},
    {"ProgramVersionShort", {"-V", "--bogus"}, "", kExitOk, "kestrune-qr " KESTRUNE_VERSION, ""},
    {"UsageErrorPointsToHelp",
     {"--bogus"},
     "",
     kExitUsage,
     "",
     "kestrune-qr: unknown option \"--bogus\"\nTry 'kestrune-qr --help' for more information.\n"},
    // A terminal must not obey what an argument holds.
    {"ControlCharactersEscaped",
     {"--level", "H\n\x1b[2J"},
     "",
     kExitUsage,
     "",
     "bad --level \"H\\n\\x1b[2J\": use L, M, Q or H\nTry"},
    {"BadValueShowsUsage", {"--level", "Z", "x"}, "", kExitUsage, "", "bad --level \"Z\""},
    {"InfoFromArgument", {"--info", "HELLO"}, "", kExitOk, "version: 1\nlevel: M\n", ""},
    {"InfoFromStandardInput", {"--info"}, "HELLO WORLD", kExitOk, "version: 1", ""},
    {"DashIsTheText",
     {"--info", "-", "--level", "Q"},
     "12345",
     kExitOk,
     "level: Q\nmask: 0\nsegments: alphanumeric 1\n",
     ""},
    // No input is an error, as in qrencode, not a symbol of nothing.
    {"EmptyTextArgument", {""}, "", kExitFailure, "", "kestrune-qr: No input data.\n"},
    {"EmptyStandardInput", {"--info"}, "", kExitFailure, "", "kestrune-qr: No input data.\n"},
    {"EmptyFile", {"-r", "/dev/null"}, "", kExitFailure, "", "kestrune-qr: No input data.\n"},
    {"EmptyBatch", {"--batch"}, "\n\r\n\n", kExitFailure, "", "kestrune-qr: No input data.\n"},
    {"TextWinsOverReadFrom",
     {"--info", "-r", "/nonexistent", "12345"},
     "",
     kExitOk,
     "numeric 5",
     ""},
    {"TooLongForVersionOneH",
     {"-v", "1", "--strict-version", "--level", "H", std::string(30, 'a')},
     "",
     kExitFailure,
     "",
     "does not fit version 1 at level H (at most 72 data bits)"},
    {"TooLongForVersionThreeH",
     {"-v", "3", "--strict-version", "-l", "H", std::string(40, 'a')},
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
    {"FitsExactlyVersionOneM",
     {"-v", "1", "--strict-version", std::string(14, 'a')},
     "",
     kExitOk,
     "█",
     ""},
    // -v is the smallest version, as in qrencode.
    {"VersionIsTheSmallest", {"-v", "5", "--info", "A"}, "", kExitOk, "version: 5\n", ""},
    {"LargerVersionWhereTheTextNeedsIt",
     {"-v", "1", "-l", "H", "--info", std::string(30, 'a')},
     "",
     kExitOk,
     "version: 4\n",
     ""},
    {"TooLongForAnyVersionFromAMinimum",
     {"-v", "5", "-l", "H", std::string(1300, 'a')},
     "",
     kExitFailure,
     "",
     "does not fit any version at level H"},
    {"MissingInputFile",
     {"-r", "/nonexistent-folder/in\x1b.txt"},
     "",
     kExitFailure,
     "",
     "cannot read /nonexistent-folder/in\\x1b.txt: No such file or directory"},
    {"ScaleWithoutOutputShowsUsage",
     {"--scale", "3", "A"},
     "",
     kExitUsage,
     "",
     "kestrune-qr: -s/--size needs a picture type (-t or -o)\nTry"},
    {"UnwritableFile",
     {"-o", "/nonexistent-folder/x.png", "A"},
     "",
     kExitFailure,
     "",
     "cannot write /nonexistent-folder/x.png"},
};

// --- a conversion that would replace input: refused, or done with --lossy ---

const ToolRun kReplacements[] = {
    // Bytes are taken as given unless a conversion is asked for.
    {"RawKeepsAnyByte", {"--info"}, "\xff\xc0\x80", kExitOk, "segments: byte 3", ""},
    {"InvalidUtf8ToAnsiRefused",
     {"--encoding", "ansi", "--info"},
     "A\xff\xfe"
     "B",
     kExitFailure,
     "",
     "kestrune-qr: the conversion to code page 936 would replace 2 invalid UTF-8 sequences, the "
     "first at byte 2 (--lossy replaces them by \"?\")\n"},
    {"CharactersCodePageLacksRefused",
     {"--encoding", "ansi", "--info", "工A😀工😀"},
     "",
     kExitFailure,
     "",
     "would replace 2 characters code page 936 cannot hold, the first at byte 5 "},
    {"BothKindsRefusedFirstIsTheCharacter",
     {"--encoding", "ansi"},
     "x😀\xc0?",
     kExitFailure,
     "",
     "would replace 1 invalid UTF-8 sequence and 1 character code page 936 cannot hold, the first "
     "at byte 2 "},
    {"InvalidUtf8ToUtf8Refused",
     {"--encoding", "utf8", "--info"},
     "AB\xed\xa0\x80",  // an encoded surrogate: one ill-formed sequence per byte
     kExitFailure,
     "",
     "kestrune-qr: the conversion to UTF-8 would replace 3 invalid UTF-8 sequences, the first at "
     "byte 3 (--lossy replaces them by U+FFFD)\n"},
    {"TruncatedSequenceAtTheEnd",
     {"--encoding", "utf8"},
     "工\xe5\xb7",
     kExitFailure,
     "",
     "1 invalid UTF-8 sequence, the first at byte 4 "},
    {"InvalidUtf8ToAnsiLossy",
     {"--encoding", "ansi", "--lossy", "--info"},
     "A\xff\xfe"
     "B",
     kExitOk,
     "version: 1",
     "kestrune-qr: warning: replaced 2 invalid UTF-8 sequences by \"?\"\n"},
    {"CharactersCodePageLacksLossy",
     {"--encoding", "ansi", "--lossy", "--info", "A😀工😀"},
     "",
     kExitOk,
     "version: 1",
     "kestrune-qr: warning: replaced 2 characters code page 936 cannot hold by \"?\"\n"},
    {"BothKindsInOneLineLossy",
     {"--encoding", "ansi", "--lossy", "--info"},
     "\xc0😀?",
     kExitOk,
     "version: 1",
     "kestrune-qr: warning: replaced 1 invalid UTF-8 sequence and 1 character code page 936 cannot "
     "hold "
     "by \"?\"\n"},
    {"WellFormedReplacementCharacterToAnsi",
     {"--encoding", "ansi", "--info", "\xef\xbf\xbd"},
     "",
     kExitFailure,
     "",
     "1 character code page 936 cannot hold, the first at byte 1 "},
    {"InvalidUtf8ToUtf8Lossy",
     {"--encoding", "utf8", "--lossy", "--info"},
     "A\xed\xa0\x80",
     kExitOk,
     "version: 1",
     "kestrune-qr: warning: replaced 3 invalid UTF-8 sequences by U+FFFD\n"},
    {"NoticeAlsoWhenTheTextDoesNotFit",
     {"-v", "1", "--strict-version", "--level", "H", "--encoding", "ansi", "--lossy",
      "\xff" + std::string(30, 'a')},
     "",
     kExitFailure,
     "",
     "kestrune-qr: warning: replaced 1 invalid UTF-8 sequence by \"?\"\n"},
    // Nothing replaced: question marks and U+FFFD of the text itself, € and
    // Chinese in code page 936.
    {"OwnQuestionMarksToAnsi",
     {"--encoding", "ansi", "--info", "工?€?"},
     "",
     kExitOk,
     "version: 1",
     ""},
    {"OwnReplacementCharacterToUtf8",
     {"--encoding", "utf8", "--info", "?\xef\xbf\xbd"},
     "",
     kExitOk,
     "version: 1",
     ""},
};

// These rows share the fixture with kRuns, so the two prefixes must differ. Counts are per
// ill-formed sequence or per character: in "A😀工😀" both emoji are replaced but 工 is kept, which
// gives 2.
INSTANTIATE_TEST_SUITE_P(Replacements, ToolRunTest, ::testing::ValuesIn(kReplacements),
                         [](const ::testing::TestParamInfo<ToolRun>& info) {
                           return info.param.name;
                         });

// The limits follow from bits. Lower-case text needs byte mode: 4 mode bits, 8 length bits in
// small versions and 8 per byte. 40 letters need 4 + 8 + 320 = 332 bits, but 3-H holds 26 × 8 =
// 208. 14 letters need 124 of the 128 bits in 1-M, and a fifteenth would need 132.
INSTANTIATE_TEST_SUITE_P(Runs, ToolRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<ToolRun>& info) {
                           return info.param.name;
                         });

// --- arguments shown in messages ---

// Together with other flags, -V and -h act where they stand, as in qrencode.
TEST(CommandLineTest, VersionAndHelpAmongFlags) {
  EXPECT_EQ(ParseCommandLine({"-Vh"}).action, ParsedCommandLine::Action::kVersion);
  EXPECT_EQ(ParseCommandLine({"-8hV"}).action, ParsedCommandLine::Action::kHelp);
}

TEST(EscapedArgumentTest, ControlCharactersBecomeEscapes) {
  // The NUL case passes its length because a string built from a bare literal would end at the
  // NUL. The U+009B literal is split because a hex escape takes every hex digit after it, so
  // "\x9b2J" would swallow the 2. Backslashes are doubled so that a typed backslash and n can't be
  // mistaken for an escaped newline.
  const std::pair<std::string, std::string> cases[] = {
      {"plain 工作单号", "plain 工作单号"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"csi\xc2\x9b"
       "2J",
       "csi\\u009b2J"},                  // U+009B, the one-character CSI
      {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},  // printable, kept
      {"back\\slash", "back\\\\slash"},
  };
  for (const auto& [raw, shown] : cases) EXPECT_EQ(EscapedArgument(raw), shown) << shown;
}

}  // namespace
}  // namespace kestrune
