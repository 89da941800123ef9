// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of kestrune-qr, parsed into options; no input or output here.
// The options and their meanings follow qrencode's, so that scripts written
// for it keep working.  One table (Options()) holds every option: the parser,
// --help (and the manual page help2man makes of it) and the bash completion
// are all made from it.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "PictureStyle.h"

namespace kestrune {

// How the input text becomes the bytes of the symbol.
enum class InputEncoding {
  kRaw,   // the input bytes untouched, as qrencode takes them (the default)
  kAnsi,  // UTF-8 input -> code page 936, as the QR window does
  kUtf8,  // UTF-8 input, checked to be well-formed
};

enum class OutputType { kPng, kPgm, kSvg, kEps, kUtf8, kAnsiUtf8, kAnsi, kAscii };

// True for the types drawn with characters on a terminal.
inline bool IsTextType(OutputType type) {
  return type == OutputType::kUtf8 || type == OutputType::kAnsiUtf8 || type == OutputType::kAnsi ||
         type == OutputType::kAscii;
}

struct ToolOptions {
  std::optional<std::string> text;       // the first text argument; none: -r FILE or standard input
  std::optional<std::string> inputFile;  // -r FILE (not read when a text is given, as in qrencode)
  InputEncoding encoding = InputEncoding::kRaw;
  bool lossy = false;          // a conversion may replace what it cannot convert
  bool batch = false;          // one code per input line
  int version = 0;             // 0 = the smallest that fits, 1..40 the smallest allowed
  bool strictVersion = false;  // version is exactly the one given
  int level = 2;               // 1..4 = L, M, Q, H
  int mask = -1;               // -1 = automatic, 0..7 fixed
  int margin = 4;              // quiet zone in modules
  // "" none, "-" standard output; with batch a pattern where %n is the line
  // number and %% a percent sign.
  std::string outputFile;
  // The picture or text drawn; none when only --matrix or --info was asked
  // for.  Without -t it follows -o's name (.png .pgm .svg .eps, else PNG),
  // and without -o it is the terminal's UTF8.
  std::optional<OutputType> type = OutputType::kUtf8;
  PictureStyle style;
  bool matrix = false;
  bool info = false;
  bool invert = false;  // text types: dark modules as blocks or "#"
  // qrencode's segmentation options: -8 every byte in byte mode (-k, -c and
  // -i then do nothing), -i a-z encoded as A-Z (with -k Shift JIS Kanji pairs
  // left alone), -k kept for the upper-casing (Kanji mode is always taken
  // where it is cheapest).
  bool byteMode = false;
  bool ignoreCase = false;
  bool kanji = false;
  bool micro = false;       // -M: not made; a note says a full-size code was made
  bool structured = false;  // -S: not made; the run fails saying so
  bool verbose = false;     // the file and the version on standard error, as qrencode says them
};

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // no input, the text does not fit, reading/writing failed
inline constexpr int kExitUsage = 2;

inline constexpr int kMaxScale = 40;
inline constexpr int kMaxMargin = 100;
inline constexpr int kMaxDpi = 100000;

enum class Opt {
  kOutput,
  kReadFrom,
  kType,
  kSize,
  kMargin,
  kDpi,
  kLevel,
  kSymbolVersion,
  kStrictVersion,
  kStructured,
  kKanji,
  kCaseSensitive,
  kIgnoreCase,
  kEightBit,
  kMicro,
  kRle,
  kSvgPath,
  kInline,
  kVerbose,
  kMask,
  kEncoding,
  kLossy,
  kBatch,
  kForeground,
  kBackground,
  kInvert,
  kMatrix,
  kInfo,
  kHelp,
  kVersion,
};

// One option of the command line.
struct OptionEntry {
  Opt opt;
  char shortName;             // '\0': none
  std::string_view longName;  // without the "--"
  std::string_view alias;     // a second long name meaning the same, "" none
  std::string_view value;     // the value as --help names it; "" for an option without one
  // What the completion offers for the value: words separated by blanks,
  // "FILE" for file names, "" nothing.
  std::string_view words;
  std::string_view help;  // --help's lines, separated by '\n'
};

// Every option, in --help's order.
std::span<const OptionEntry> Options();

struct ParsedCommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  ToolOptions options;
  std::string error;  // for kUsageError: what was wrong, one line, control characters escaped
};

// Parses the arguments after the program name.  Long options take their value
// as the next argument or after "=" (--level=H), short ones as the next
// argument or glued on (-lH, -s10); "--" ends the options.  Arguments that
// are not options are texts: the first one is encoded and the others are
// ignored, as in qrencode; "-" is the text "-".  A later option overrides an
// earlier one.  Size, resolution and colours asked for a type that has none
// are usage errors, as is a binary picture without -o.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text (--help), several lines ending in a newline.
std::string UsageText();
// "kestrune-qr VERSION" and the licence, for --version.
std::string VersionText();
// The bash completion script for kestrune-qr.
std::string BashCompletion();

// The argument as one printable line: control characters, DEL and the C1
// controls written as \n, \t, \xHH or \u0085, a backslash doubled.
std::string EscapedArgument(const std::string& arg);

}  // namespace kestrune
