// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kestrune {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A plain decimal in [low, high]: digits only, no sign, no blanks.
std::optional<int> SmallNumber(std::string_view s, int low, int high) {
  if (s.empty() || s.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<PictureFormat> FormatOf(const std::string& file) {
  const auto dot = file.find_last_of('.');
  const auto slash = file.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string ext = Lower(std::string_view(file).substr(dot + 1));
  if (ext == "png") return PictureFormat::kPng;
  if (ext == "pgm") return PictureFormat::kPgm;
  if (ext == "svg") return PictureFormat::kSvg;
  return std::nullopt;
}

ParsedCommandLine UsageError(std::string message) {
  ParsedCommandLine result;
  result.action = ParsedCommandLine::Action::kUsageError;
  result.error = std::move(message);
  return result;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  ToolOptions& o = result.options;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  bool scaleGiven = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      result.action = ParsedCommandLine::Action::kHelp;
      return result;
    }
    if (arg == "--matrix") {
      o.matrix = true;
      continue;
    }
    if (arg == "--info") {
      o.info = true;
      continue;
    }
    if (arg == "--invert") {
      o.invert = true;
      continue;
    }

    // Options with a value: "--name value", "--name=value", "-o value".
    std::string name = arg;
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    static const std::string_view kValued[] = {"--encoding", "--version", "--level", "--mask",
                                               "--scale",    "-o",        "--output"};
    if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
      return UsageError("unknown option \"" + arg + "\"");
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        return UsageError(name == "-o" || name == "--output"
                              ? "option " + name + " needs a file name"
                              : "option " + name + " needs a value");
      }
      value = args[++i];
    }
    const std::string& v = *value;

    if (name == "--encoding") {
      const std::string e = Lower(v);
      if (e == "ansi") {
        o.encoding = InputEncoding::kAnsi;
      } else if (e == "utf8") {
        o.encoding = InputEncoding::kUtf8;
      } else if (e == "raw") {
        o.encoding = InputEncoding::kRaw;
      } else {
        return UsageError("bad --encoding \"" + v + "\": use ansi, utf8 or raw");
      }
    } else if (name == "--version") {
      const auto n = SmallNumber(v, 0, 40);
      if (!n) return UsageError("bad --version \"" + v + "\": use 0 (automatic) to 40");
      o.version = *n;
    } else if (name == "--level") {
      static const std::string_view kLevels = "LMQH";
      const auto pos =
          v.size() == 1
              ? kLevels.find(static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))))
              : std::string_view::npos;
      if (pos == std::string_view::npos)
        return UsageError("bad --level \"" + v + "\": use L, M, Q or H");
      o.level = static_cast<int>(pos) + 1;
    } else if (name == "--mask") {
      if (Lower(v) == "auto") {
        o.mask = -1;
      } else if (const auto n = SmallNumber(v, 0, 7)) {
        o.mask = *n;
      } else {
        return UsageError("bad --mask \"" + v + "\": use auto or 0 to 7");
      }
    } else if (name == "--scale") {
      const auto n = SmallNumber(v, 1, kMaxScale);
      if (!n) return UsageError("bad --scale \"" + v + "\": use 1 to " + std::to_string(kMaxScale));
      o.scale = *n;
      scaleGiven = true;
    } else {  // -o, --output
      if (v.empty()) return UsageError("option " + name + " needs a file name");
      const auto format = FormatOf(v);
      if (!format)
        return UsageError("unknown picture type of \"" + v + "\": use .png, .pgm or .svg");
      o.outputFile = v;
      o.format = *format;
    }
  }

  // A scale only means something for a picture file; silently ignoring it
  // would hide a forgotten -o.
  if (scaleGiven && o.outputFile.empty()) return UsageError("--scale needs -o FILE");
  if (positional.size() > 1) {
    return UsageError("one text argument expected, got " + std::to_string(positional.size()) +
                      " (quote a text with blanks)");
  }
  if (positional.size() == 1 && positional[0] != "-") o.text = positional[0];
  return result;
}

std::string UsageText() {
  return "usage: kestrune-qr [options] [TEXT | -]\n"
         "Encodes TEXT (standard input when it is missing or \"-\") as a QR code.\n"
         "\n"
         "  --encoding ansi|utf8|raw  ansi: UTF-8 text to code page 936 (default);\n"
         "                            utf8: UTF-8 text; raw: the bytes untouched\n"
         "  --version 0..40           symbol version, 0 = the smallest that fits (default)\n"
         "  --level L|M|Q|H           error correction level (default M)\n"
         "  --mask auto|0..7          mask pattern (default auto)\n"
         "  -o, --output FILE         write a picture: .png, .pgm (binary) or .svg\n"
         "  --scale 1..40             pixels per module of the -o picture (default 8)\n"
         "  --matrix                  print the module matrix as rows of 0 and 1 (1 dark),\n"
         "                            without the quiet zone\n"
         "  --info                    print version, level, mask, segments and data bits\n"
         "  --invert                  terminal: draw dark modules as blocks (for dark text\n"
         "                            on a light background)\n"
         "  -h, --help                this text\n"
         "\n"
         "Without -o, --matrix or --info the symbol is drawn in the terminal with its\n"
         "quiet zone, two module rows per line; light modules are drawn as blocks, so the\n"
         "code scans on a terminal with light text on a dark background.\n"
         "Standard input is taken as it is, a final newline included.  When the\n"
         "conversion replaces input (malformed UTF-8, characters code page 936 lacks),\n"
         "one line on standard error says how much.\n"
         "\n"
         "Exit status: 0 done, 1 the text does not fit (or a file could not be read or\n"
         "written), 2 wrong usage.\n";
}

}  // namespace kestrune
