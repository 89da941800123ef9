// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of kestrune-qr, parsed into options; no input or output here.

#include <optional>
#include <string>
#include <vector>

namespace kestrune {

// How the input text becomes the bytes of the symbol.
enum class InputEncoding {
  kAnsi,  // UTF-8 input -> code page 936, as the QR window does
  kUtf8,  // UTF-8 input, malformed sequences replaced by U+FFFD
  kRaw,   // the input bytes untouched
};

enum class PictureFormat { kNone, kPng, kPgm, kSvg };

struct ToolOptions {
  std::optional<std::string> text;  // none: read standard input
  InputEncoding encoding = InputEncoding::kAnsi;
  int version = 0;  // 0 = the smallest that fits, 1..40 fixed
  int level = 2;    // 1..4 = L, M, Q, H
  int mask = -1;    // -1 = automatic, 0..7 fixed
  std::string outputFile;
  PictureFormat format = PictureFormat::kNone;
  int scale = 8;  // pixels per module in a picture file
  bool matrix = false;
  bool info = false;
  bool invert = false;  // terminal: dark modules as blocks, for dark text on light
};

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the text does not fit, or reading/writing failed
inline constexpr int kExitUsage = 2;

inline constexpr int kMaxScale = 40;

struct ParsedCommandLine {
  enum class Action { kRun, kHelp, kUsageError };
  Action action = Action::kRun;
  ToolOptions options;
  std::string error;  // for kUsageError: what was wrong, one line
};

// Parses the arguments after the program name.  Long options take their value
// as the next argument or after "=" (--level=H); "--" ends the options; "-"
// is the text argument meaning standard input.  A later option overrides an
// earlier one.  --scale without -o is a usage error.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, several lines ending in a newline.
std::string UsageText();

}  // namespace kestrune
