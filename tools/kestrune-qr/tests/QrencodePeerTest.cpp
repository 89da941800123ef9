// SPDX-License-Identifier: GPL-3.0-or-later
// kestrune-qr beside qrencode, the program whose options it takes: for the
// same options and text, both programs' outputs must match where both make
// the same symbol.  qrencode scores the masks and kestrune-qr's automatic
// mask is 0, so each case first finds the mask qrencode chose (the one at
// which the two ASCII drawings agree) and then compares every type at it.
// Pictures are also read back on their own: PNG by zxing-cpp, EPS rendered
// by ghostscript, SVG through its path.  A table of invocations checks that
// both programs read the arguments and the input alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "QrReader.h"
#include "SvgRuns.h"
#include "ToolProcess.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

struct PeerCase {
  const char* name;
  Args options;  // given to both programs
  std::string text;
  std::string reads = {};  // what a reader gets, when not the text itself
  const std::string& Read() const { return reads.empty() ? text : reads; }
};

void PrintTo(const PeerCase& c, std::ostream* os) {
  *os << c.name;
}

// Texts that both programs put into one segment of the same mode.
const PeerCase kCases[] = {
    {"DigitsSizeThree", {"-l", "M", "-s", "3"}, "0308001000032"},
    {"AlphanumericLevelH", {"-l", "H", "-s", "4"}, "HELLO WORLD"},
    {"BytesMarginTwoSizeFive", {"-l", "Q", "-m", "2", "-s", "5"}, "kestrune field office"},
    {"VersionFiveMarginZero", {"-l", "L", "-v", "5", "-m", "0", "-s", "2"}, "0308001000032"},
    {"MarginOneLongerText", {"-l", "M", "-m", "1", "-s", "3"}, std::string(120, '7')},
    {"ColoursAndDpi",
     {"-l", "M", "-s", "3", "--foreground=1040A0", "--background=FFFFF080", "-d", "300"},
     "WORK ORDER 42"},
    // qrencode's segmentation options: -8 puts digits into byte mode, -i
    // upper-cases letters into alphanumeric mode (-8 overriding it), -k takes
    // Shift JIS Kanji (日本語) into Kanji mode.
    {"EightBitDigits", {"-8", "-l", "M", "-s", "3"}, "0308001000032"},
    {"EightBitOverridesIgnoreCase", {"-8i", "-l", "L", "-s", "3"}, "work order 42"},
    {"IgnoreCase", {"-i", "-l", "Q", "-s", "3"}, "work order 42", "WORK ORDER 42"},
    {"KanjiShiftJis", {"-k", "-l", "M", "-s", "3"}, "\x93\xfa\x96\x7b\x8c\xea"},
    {"SvgOptions", {"-l", "M", "-s", "3", "--rle", "--svg-path"}, "0308001000032"},
};

class QrencodePeerTest : public ::testing::TestWithParam<PeerCase> {
 protected:
  void SetUp() override {
    if (std::system("command -v qrencode >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "qrencode is not installed (scripts/install-deps test)";
    }
    dir_ = testing::MakeTempFolder("qrencode-peer");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Options that a text type does not take are left out for it.
  static Args ForType(const Args& options, const std::string& type) {
    const bool picture = type == "PNG" || type == "SVG" || type == "EPS";
    Args out;
    for (std::size_t i = 0; i < options.size(); ++i) {
      const std::string& o = options[i];
      if (!picture && (o == "-s" || o == "-d")) {
        ++i;
        continue;
      }
      if (!picture && o.rfind("--foreground", 0) == 0) continue;
      if (!picture && o.rfind("--background", 0) == 0) continue;
      if (type != "PNG" && type != "SVG" && o == "-d") {
        ++i;
        continue;
      }
      out.push_back(o);
    }
    return out;
  }

  std::string Ours(const std::string& type, int mask) {
    Args argv = {KESTRUNE_QR_TOOL, "-t", type, "-o", "-", "--mask", std::to_string(mask)};
    const Args options = ForType(GetParam().options, type);
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(GetParam().text);
    const testing::Outcome outcome = testing::RunProcess(argv, {}, dir_);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
  }

  std::string Theirs(const std::string& type) {
    Args argv = {"qrencode", "-t", type, "-o", "-"};
    const Args options = ForType(GetParam().options, type);
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(GetParam().text);
    const testing::Outcome outcome = testing::RunProcess(argv, {}, dir_);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
  }

  // The mask at which both programs draw the same symbol, or -1.
  int CommonMask() {
    const std::string theirs = Theirs("ASCII");
    for (int mask = 0; mask < 8; ++mask) {
      if (Ours("ASCII", mask) == theirs) return mask;
    }
    return -1;
  }

  int Option(const std::string& name, int otherwise) const {
    const Args& o = GetParam().options;
    for (std::size_t i = 0; i + 1 < o.size(); ++i) {
      if (o[i] == name) return std::stoi(o[i + 1]);
    }
    return otherwise;
  }

  // ImageMagick's RGBA reading of a picture file.
  std::string Rgba(const std::string& bytes, const std::string& name) {
    const fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    const testing::Outcome outcome =
        testing::RunProcess({KESTRUNE_CONVERT, file.string(), "-depth", "8", "rgba:-"}, {}, dir_);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
  }

  fs::path dir_;
};

// The pHYs chunk's 9 bytes, or "" when there is none.
std::string Phys(const std::string& png) {
  const auto at = png.find("pHYs");
  return at == std::string::npos ? "" : png.substr(at + 4, 9);
}

// Modules drawn by qrencode's ASCII type ("##" dark), one row per line.
std::vector<bool> AsciiModules(const std::string& ascii, int& side) {
  std::vector<bool> dark;
  std::istringstream lines(ascii);
  std::string line;
  side = 0;
  while (std::getline(lines, line)) {
    side = static_cast<int>(line.size() / 2);
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) dark.push_back(line[i] == '#');
  }
  return dark;
}

TEST_P(QrencodePeerTest, SameOutputAtTheSameMask) {
  const int mask = CommonMask();
  ASSERT_GE(mask, 0) << "no mask gives qrencode's symbol";

  for (const char* type : {"ASCII", "ASCIIi", "UTF8", "UTF8i", "ANSI", "ANSIUTF8"}) {
    const std::string ours = Ours(type, mask), theirs = Theirs(type);
    EXPECT_TRUE(ours == theirs) << type << ":\n" << ours << "qrencode:\n" << theirs;
  }

  // PNG: the same pixels and colours, and the same resolution where one is asked for.
  const std::string ours = Ours("PNG", mask), theirs = Theirs("PNG");
  if (std::string(KESTRUNE_CONVERT).empty()) {
    ADD_FAILURE() << "ImageMagick is not installed (scripts/install-deps test)";
  } else {
    const std::string oursRgba = Rgba(ours, "ours.png"), theirsRgba = Rgba(theirs, "theirs.png");
    EXPECT_EQ(oursRgba.size(), theirsRgba.size());
    EXPECT_TRUE(oursRgba == theirsRgba) << "the pixels differ";
  }
  if (Option("-d", 0) != 0) {
    EXPECT_EQ(Phys(ours), Phys(theirs));
  }
  const auto png = testing::ParsePng(ours);
  ASSERT_TRUE(png);
  const int scale = Option("-s", 8);
  int side = 0;
  const std::vector<bool> modules = AsciiModules(Ours("ASCII", mask), side);
  EXPECT_EQ(png->image.width, side * scale);
  EXPECT_EQ(testing::ReadQrBytes(png->image), GetParam().Read());

  // SVG: the path's modules are the ASCII drawing's.
  const std::string svg = Ours("SVG", mask);
  std::vector<bool> svgDark(modules.size(), false);
  for (const testing::SvgRun& run : testing::SvgRuns(svg)) {
    for (int i = 0; i < run.length; ++i) {
      svgDark[static_cast<std::size_t>(run.y) * side + run.x + i] = true;
    }
  }
  EXPECT_EQ(svgDark, modules);
  EXPECT_EQ(testing::ReadQrBytes(testing::ModulesToImage(svgDark, side, 4)), GetParam().Read());
}

// EPS rendered by ghostscript at 72 dpi (one point a pixel) is the PNG.
TEST_P(QrencodePeerTest, EpsRendersAsThePng) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ghostscript is not installed (scripts/install-deps test)";
  }
  const PeerCase& c = GetParam();
  const fs::path eps = dir_ / "ours.eps", rendered = dir_ / "ours.png";
  Args argv = {KESTRUNE_QR_TOOL, "-o", eps.string()};
  const Args options = ForType(c.options, "EPS");
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(c.text);
  ASSERT_EQ(testing::RunProcess(argv, {}, dir_).status, 0);
  const testing::Outcome gs =
      testing::RunProcess({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72",
                           "-sDEVICE=pnggray", "-sOutputFile=" + rendered.string(), eps.string()},
                          {}, dir_);
  ASSERT_EQ(gs.status, 0) << gs.err;
  const auto image = testing::ParsePng(testing::ReadWholeFile(rendered));
  ASSERT_TRUE(image);
  Args pngArgs = {KESTRUNE_QR_TOOL, "-o", "-"};
  pngArgs.insert(pngArgs.end(), options.begin(), options.end());
  pngArgs.push_back(c.text);
  const auto png = testing::ParsePng(testing::RunProcess(pngArgs, {}, dir_).out);
  ASSERT_TRUE(png);
  EXPECT_EQ(image->image.width, png->image.width);
  // PostScript has no alpha, so only opaque black on white gives the same grey.
  const bool coloured = std::any_of(c.options.begin(), c.options.end(), [](const std::string& o) {
    return o.rfind("--foreground", 0) == 0 || o.rfind("--background", 0) == 0;
  });
  if (!coloured) {
    EXPECT_TRUE(image->image.pixels == png->image.pixels) << "the pixels differ";
  }
  EXPECT_EQ(testing::ReadQrBytes(image->image), c.Read());
}

INSTANTIATE_TEST_SUITE_P(Options, QrencodePeerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PeerCase>& info) {
                           return info.param.name;
                         });

// --- the same invocation of both programs: exit status and the bytes read back ---

struct Invocation {
  const char* name;
  Args args;  // given to both, after -o FILE
  std::string input;
  int status;            // of both programs
  std::string bytes;     // what the symbol carries when status is 0
  Args oursOnly = {};    // kestrune-qr's own options: qrencode is not run
  const char* err = "";  // part of kestrune-qr's standard error
};

void PrintTo(const Invocation& c, std::ostream* os) {
  *os << c.name;
}

std::string EveryHighByte() {
  std::string bytes;
  for (int b = 0x80; b <= 0xff; ++b) bytes += static_cast<char>(b);
  return bytes;
}

const Invocation kInvocations[] = {
    // The input's bytes go into the symbol untouched.
    {"AccentUntouched", {"café"}, "", 0, "caf\xc3\xa9"},
    {"Utf8LinkUntouched", {"https://example.org/路径?q=é"}, "", 0, "https://example.org/路径?q=é"},
    {"HighBytesFromStandardInput", {}, EveryHighByte(), 0, EveryHighByte()},
    // No input is an error.
    {"EmptyText", {""}, "", 1, "", {}, "No input data."},
    {"EmptyStandardInput", {}, "", 1, "", {}, "No input data."},
    {"EmptyFile", {"-r", "/dev/null"}, "", 1, "", {}, "No input data."},
    // "-" is a text; the first text is taken; a text wins over -r.
    {"Dash", {"-"}, "from standard input", 0, "-"},
    {"TwoTexts", {"first", "second"}, "", 0, "first"},
    {"TextsAroundAnOption", {"abc", "-l", "H", "def"}, "", 0, "abc"},
    {"TextWinsOverReadFrom", {"-r", "/nonexistent/list.txt", "abc"}, "", 0, "abc"},
    {"StandardInputWithItsNewline", {}, "0308001000032\n", 0, "0308001000032\n"},
    // qrencode's other options are taken: -c is the default, the SVG ones do
    // nothing to a PNG, --verbose says the file and the version as qrencode does.
    {"CaseSensitive", {"-c", "Hello"}, "", 0, "Hello"},
    {"SvgOptionsOnAPng", {"--rle", "--svg-path", "--inline", "abc"}, "", 0, "abc"},
    {"Verbose", {"--verbose", "0308001000032"}, "", 0, "0308001000032", {}, ", Version: 1\n"},
    // What this encoder does not make is said: a Micro QR code becomes a QR
    // code, structured symbols fail.
    {"MicroBecomesAQrCode",
     {"0308001000032"},
     "",
     0,
     "0308001000032",
     {"-M"},
     "-M/--micro: Micro QR codes are not made; making a QR code"},
    {"StructuredRefused",
     {"abc"},
     "",
     1,
     "",
     {"-S", "-v", "1"},
     "-S/--structured: structured symbols are not made"},
    // A conversion asked for that would lose characters fails.
    {"ConversionThatLosesCharacters",
     {"A😀"},
     "",
     1,
     "",
     {"--encoding", "ansi"},
     "would replace 1 character code page 936 cannot hold, the first at byte 2"},
    {"ConversionThatLosesCharactersLossy",
     {"A😀"},
     "",
     0,
     "A?",
     {"--encoding", "ansi", "--lossy"},
     "replaced 1 character code page 936 cannot hold by \"?\""},
};

class QrencodeInvocationTest : public ::testing::TestWithParam<Invocation> {
 protected:
  void SetUp() override {
    if (GetParam().oursOnly.empty() && std::system("command -v qrencode >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "qrencode is not installed (scripts/install-deps test)";
    }
    dir_ = testing::MakeTempFolder("qrencode-invocation");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs the program; the bytes its PNG carries, or none.
  std::optional<std::string> Run(Args argv, const fs::path& png, testing::Outcome& outcome) {
    argv.insert(argv.end(), {"-o", png.string()});
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    outcome = testing::RunProcess(argv, GetParam().input, dir_);
    if (outcome.status != 0) return std::nullopt;
    const auto read = testing::ParsePng(testing::ReadWholeFile(png));
    if (!read) return std::nullopt;
    return testing::ReadQrBytes(read->image);
  }

  fs::path dir_;
};

TEST_P(QrencodeInvocationTest, SameStatusAndBytes) {
  const Invocation& c = GetParam();
  Args ours = {KESTRUNE_QR_TOOL};
  ours.insert(ours.end(), c.oursOnly.begin(), c.oursOnly.end());
  testing::Outcome outcome;
  const auto oursBytes = Run(ours, dir_ / "ours.png", outcome);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
  if (c.status == 0) {
    EXPECT_EQ(oursBytes, c.bytes);
  } else {
    EXPECT_FALSE(fs::exists(dir_ / "ours.png"));
  }
  if (!c.oursOnly.empty()) return;
  const auto theirsBytes = Run({"qrencode"}, dir_ / "theirs.png", outcome);
  EXPECT_EQ(outcome.status, c.status) << "qrencode: " << outcome.err;
  if (c.status == 0) {
    EXPECT_EQ(theirsBytes, c.bytes) << "qrencode";
  }
}

INSTANTIATE_TEST_SUITE_P(Invocations, QrencodeInvocationTest, ::testing::ValuesIn(kInvocations),
                         [](const ::testing::TestParamInfo<Invocation>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace kestrune
