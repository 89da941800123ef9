// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#ifndef KESTRUNE_VERSION
// Has to be a string literal: VersionText joins it to its neighbours by literal concatenation.
#define KESTRUNE_VERSION "unknown"
#endif

namespace kestrune {
namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char from a non-ASCII byte can have.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Used for the -t value, whose table is in capitals; the unsigned char matters as in Lower.
std::string Upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// A plain decimal in [low, high]: digits only, no sign, no blanks.
std::optional<int> SmallNumber(std::string_view s, int low, int high) {
  // Six digits at most keep the value below 1000000, so the sum below cannot overflow an int, and
  // still leave room for kMaxDpi, 100000. Leading zeros count too: "000007" is 7, but "0000007" is
  // refused.
  if (s.empty() || s.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // The range is checked once, after the last digit, and both ends are allowed.
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Takes the type from what follows the last dot, in either case, so "code.PNG" is a PNG. None for
// an unknown extension; ParseCommandLine then falls back to PNG.
std::optional<OutputType> TypeOfExtension(const std::string& file) {
  const auto dot = file.find_last_of('.');
  const auto slash = file.find_last_of('/');
  // A dot before the last slash belongs to a folder: "out.d/code" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string ext = Lower(std::string_view(file).substr(dot + 1));
  if (ext == "png") return OutputType::kPng;
  if (ext == "pgm") return OutputType::kPgm;
  if (ext == "svg") return OutputType::kSvg;
  if (ext == "eps") return OutputType::kEps;
  return std::nullopt;
}

// One accepted value of -t. The names are in capitals because the parser compares them with
// Upper(v), so "UTF8i" finds "UTF8I".
struct TypeName {
  std::string_view name;
  OutputType type;
  bool invert;
};
// qrencode's names; the "i" forms are the inverted text types.
constexpr TypeName kTypes[] = {
    {"PNG", OutputType::kPng, false},           {"PGM", OutputType::kPgm, false},
    {"SVG", OutputType::kSvg, false},           {"EPS", OutputType::kEps, false},
    {"UTF8", OutputType::kUtf8, false},         {"UTF8I", OutputType::kUtf8, true},
    {"ANSIUTF8", OutputType::kAnsiUtf8, false}, {"ANSIUTF8I", OutputType::kAnsiUtf8, true},
    {"ANSI", OutputType::kAnsi, false},         {"ASCII", OutputType::kAscii, false},
    {"ASCIII", OutputType::kAscii, true},
};

// Starts from a fresh result, so the options read before the error are not handed back, only their
// defaults.
ParsedCommandLine UsageError(std::string message) {
  ParsedCommandLine result;
  result.action = ParsedCommandLine::Action::kUsageError;
  result.error = std::move(message);
  return result;
}

// Quoted for a message, escaped.
std::string Q(const std::string& s) {
  // Messages that repeat user input go through here, which keeps them on one line and stops
  // control characters from reaching the terminal.
  return "\"" + EscapedArgument(s) + "\"";
}

// One value per meaning, not per spelling: kOptions maps several names to the same value, and the
// switch in ParseCommandLine handles each value once.
enum class Opt {
  kHelp,
  kVersion,
  kMatrix,
  kInfo,
  kInvert,
  kStrictVersion,  // flags
  kEncoding,
  kSymbolVersion,
  kLevel,
  kMask,
  kSize,
  kMargin,
  kDpi,
  kType,
  kOutput,
  kReadFrom,
  kForeground,
  kBackground,
};

// A spelling and what it stands for. `takesValue` decides whether the parser may consume the next
// argument, so a wrong entry would shift the meaning of the arguments after it.
struct OptionName {
  std::string_view name;  // "-x" or "--name"
  Opt opt;
  bool takesValue;
};

// Names are matched exactly and with case: "-V" prints the version of the tool, "-v" sets that of
// the symbol. A new spelling needs only a row here; a new Opt also needs a case in the switch.
constexpr OptionName kOptions[] = {
    {"-h", Opt::kHelp, false},
    {"--help", Opt::kHelp, false},
    {"-V", Opt::kVersion, false},
    {"--version", Opt::kVersion, false},
    {"--matrix", Opt::kMatrix, false},
    {"--info", Opt::kInfo, false},
    {"--invert", Opt::kInvert, false},
    {"--strict-version", Opt::kStrictVersion, false},
    {"--encoding", Opt::kEncoding, true},
    {"-v", Opt::kSymbolVersion, true},
    {"--symbol-version", Opt::kSymbolVersion, true},
    {"--symversion", Opt::kSymbolVersion, true},
    {"-l", Opt::kLevel, true},
    {"--level", Opt::kLevel, true},
    {"--mask", Opt::kMask, true},
    {"-s", Opt::kSize, true},
    {"--size", Opt::kSize, true},
    {"--scale", Opt::kSize, true},
    {"-m", Opt::kMargin, true},
    {"--margin", Opt::kMargin, true},
    {"-d", Opt::kDpi, true},
    {"--dpi", Opt::kDpi, true},
    {"-t", Opt::kType, true},
    {"--type", Opt::kType, true},
    {"-o", Opt::kOutput, true},
    {"--output", Opt::kOutput, true},
    {"-r", Opt::kReadFrom, true},
    {"--read-from", Opt::kReadFrom, true},
    {"--foreground", Opt::kForeground, true},
    {"--background", Opt::kBackground, true},
};

// Exact comparison, so shortened long names such as "--lev" are not found. The pointer refers to
// the static table and stays valid; null means unknown.
const OptionName* Find(std::string_view name) {
  for (const OptionName& o : kOptions) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

}  // namespace

std::string EscapedArgument(const std::string& arg) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const auto c = static_cast<unsigned char>(arg[i]);
    // Past the end the next byte counts as 0, so a lone 0xC2 at the end fails the range test below
    // and is copied as it is.
    const auto next = i + 1 < arg.size() ? static_cast<unsigned char>(arg[i + 1]) : 0;
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      // Two hexadecimal digits, high half first: the escape byte 27 becomes \x1b.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      // U+0080..U+009F in UTF-8: terminals obey these too (CSI is U+009B).
      out += "\\u00";
      out += kHex[next >> 4];
      out += kHex[next & 15];
      ++i;
    } else {
      // Other bytes from 0x80 up pass unchanged, so ordinary UTF-8 text stays readable in
      // messages.
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Works in two passes: the loop checks each value on its own, and the rules between options come
// after it, since "-s 4 -o a.png" and "-o a.png -s 4" must give the same result. The first error
// found ends the parse.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  ToolOptions& o = result.options;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  std::optional<OutputType> typeGiven;
  // Remember that an option was given at all; the style's fields hold defaults and cannot tell.
  bool sizeGiven = false, dpiGiven = false, colourGiven = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument counts as text, and testing for it first keeps arg[0] from being read on
    // an empty string. After "--" everything is positional, even "-x".
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }

    // "--name=value", "-xVALUE", or the name alone.
    std::string name = arg;
    std::optional<std::string> value;
    // rfind with position 0 tests only the start of the string, so this means "begins with --".
    if (arg.rfind("--", 0) == 0) {
      // The first "=" splits: "--output=a=b" names the file "a=b". "--level=" gives an empty
      // value, which differs from none and does not take the next argument.
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    } else if (arg.size() > 2) {
      // "-s10" becomes "-s" with "10". Nothing is stripped in between, so "-s=10" has the value
      // "=10", which SmallNumber refuses.
      name = arg.substr(0, 2);
      value = arg.substr(2);
    }
    const OptionName* option = Find(name);
    // A flag with something attached fails here as well, as in "--info=1" or "-hV": short flags
    // cannot be joined.
    if (option == nullptr || (!option->takesValue && value)) {
      return UsageError("unknown option " + Q(arg));
    }
    if (option->takesValue && !value) {
      if (i + 1 >= args.size()) {
        return UsageError(option->opt == Opt::kOutput || option->opt == Opt::kReadFrom
                              ? "option " + name + " needs a file name"
                              : "option " + name + " needs a value");
      }
      // The next argument is taken whatever it looks like: "-o -" needs that to name standard
      // output, and "-m -1" takes "-1", which the range check then refuses. The increment keeps
      // the loop from reading it again.
      value = args[++i];
    }
    const std::string v = value.value_or("");
    const std::string bad = "bad " + name + " " + Q(v) + ": ";

    switch (option->opt) {
      case Opt::kHelp:
        // Returns at once: what follows is not looked at, and the checks between options are
        // skipped. An error in an earlier argument still comes first.
        result.action = ParsedCommandLine::Action::kHelp;
        return result;
      case Opt::kVersion:
        result.action = ParsedCommandLine::Action::kVersion;
        return result;
      case Opt::kMatrix:
        o.matrix = true;
        break;
      case Opt::kInfo:
        o.info = true;
        break;
      case Opt::kInvert:
        o.invert = true;
        break;
      case Opt::kStrictVersion:
        o.strictVersion = true;
        break;
      case Opt::kEncoding: {
        const std::string e = Lower(v);
        if (e == "ansi") {
          o.encoding = InputEncoding::kAnsi;
        } else if (e == "utf8") {
          o.encoding = InputEncoding::kUtf8;
        } else if (e == "raw") {
          o.encoding = InputEncoding::kRaw;
        } else {
          return UsageError(bad + "use ansi, utf8 or raw");
        }
        break;
      }
      case Opt::kSymbolVersion: {
        const auto n = SmallNumber(v, 0, 40);
        if (!n) return UsageError(bad + "use 0 (automatic) to 40");
        o.version = *n;
        break;
      }
      case Opt::kLevel: {
        static const std::string_view kLevels = "LMQH";
        // Exactly one letter is accepted, in either case; the size test also guards v[0] against
        // an empty value.
        const auto pos =
            v.size() == 1
                ? kLevels.find(static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))))
                : std::string_view::npos;
        if (pos == std::string_view::npos) return UsageError(bad + "use L, M, Q or H");
        // The position in "LMQH" is counted from 0 and the level from 1: "h" is found at 3 and
        // gives 4.
        o.level = static_cast<int>(pos) + 1;
        break;
      }
      case Opt::kMask:
        if (Lower(v) == "auto") {
          o.mask = -1;
        } else if (const auto n = SmallNumber(v, 0, 7)) {
          o.mask = *n;
        } else {
          return UsageError(bad + "use auto or 0 to 7");
        }
        break;
      case Opt::kSize: {
        const auto n = SmallNumber(v, 1, kMaxScale);
        if (!n) return UsageError(bad + "use 1 to " + std::to_string(kMaxScale));
        o.style.scale = *n;
        sizeGiven = true;
        break;
      }
      case Opt::kMargin: {
        const auto n = SmallNumber(v, 0, kMaxMargin);
        if (!n) return UsageError(bad + "use 0 to " + std::to_string(kMaxMargin));
        o.margin = *n;
        break;
      }
      case Opt::kDpi: {
        const auto n = SmallNumber(v, 1, kMaxDpi);
        if (!n) return UsageError(bad + "use 1 to " + std::to_string(kMaxDpi));
        o.style.dpi = *n;
        dpiGiven = true;
        break;
      }
      case Opt::kType: {
        const std::string t = Upper(v);
        const auto* found = std::find_if(std::begin(kTypes), std::end(kTypes),
                                         [&](const TypeName& n) { return n.name == t; });
        if (found == std::end(kTypes)) {
          return UsageError(bad + "use PNG, SVG, EPS, PGM, UTF8, ANSIUTF8, ANSI or ASCII");
        }
        // Kept apart from o.type, whose default would otherwise be taken for a choice made with
        // -t.
        typeGiven = found->type;
        // The inverted names set the same flag as --invert, so both pass the same check after the
        // loop.
        if (found->invert) o.invert = true;
        break;
      }
      case Opt::kOutput:
        // "--output=" ends up here. An empty outputFile means that no -o was given, so it must not
        // come from the user.
        if (v.empty()) return UsageError("option " + name + " needs a file name");
        o.outputFile = v;
        break;
      case Opt::kReadFrom:
        if (v.empty()) return UsageError("option " + name + " needs a file name");
        o.inputFile = v;
        break;
      case Opt::kForeground:
      case Opt::kBackground: {
        const auto colour = ParseRgba(v);
        if (!colour) return UsageError(bad + "use RRGGBB or RRGGBBAA in hexadecimal");
        (option->opt == Opt::kForeground ? o.style.foreground : o.style.background) = *colour;
        colourGiven = true;
        break;
      }
    }
  }

  if (positional.size() > 1) {
    return UsageError("one text argument expected, got " + std::to_string(positional.size()) +
                      " (quote a text with blanks)");
  }
  // "-" leaves the text unset, which means standard input. An empty argument does set it, so "" is
  // a text of its own and also conflicts with -r.
  if (positional.size() == 1 && positional[0] != "-") o.text = positional[0];
  if (o.text && o.inputFile) return UsageError("give the text or -r FILE, not both");

  // The type: -t, else -o's name, else the terminal; reports alone draw nothing.
  if (typeGiven) {
    o.type = typeGiven;
  } else if (!o.outputFile.empty()) {
    // "-" has no extension, so "-o -" without -t writes a PNG to standard output.
    o.type = TypeOfExtension(o.outputFile).value_or(OutputType::kPng);
  } else if (o.info || o.matrix) {
    o.type.reset();
  } else {
    o.type = OutputType::kUtf8;
  }

  // What a type cannot show is an error rather than silently dropped: it
  // would hide a forgotten -o or -t.
  const bool text = o.type && IsTextType(*o.type);
  if (sizeGiven && (!o.type || text))
    return UsageError("-s/--size needs a picture type (-t or -o)");
  // An optional without a value equals no type, so -d with only --info or --matrix is refused here
  // too.
  if (dpiGiven && !(o.type == OutputType::kPng || o.type == OutputType::kSvg)) {
    return UsageError("-d/--dpi applies to PNG and SVG only");
  }
  if (colourGiven &&
      !(o.type == OutputType::kPng || o.type == OutputType::kSvg || o.type == OutputType::kEps)) {
    return UsageError("--foreground/--background apply to PNG, SVG and EPS only");
  }
  // ANSI is the one text type left out. `text` already implies a type, so pictures and reports
  // alone are refused as well.
  if (o.invert && !(text && o.type != OutputType::kAnsi)) {
    return UsageError("--invert applies to UTF8, ANSIUTF8 and ASCII only");
  }
  // Only PNG and PGM need a file name; SVG and EPS without -o pass. A lone "-t png" stops here,
  // while "-t png -o -" goes through.
  if (o.type && !text && o.outputFile.empty()) {
    if (o.type == OutputType::kPng || o.type == OutputType::kPgm) {
      return UsageError("a binary picture needs -o FILE (-o - for standard output)");
    }
  }
  return result;
}

std::string VersionText() {
  return "kestrune-qr " KESTRUNE_VERSION
         "\n"
         "Copyright (C) the Kestrune authors.\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The ranges and defaults are typed in by hand, so a change to kMaxScale, kMaxMargin or the
// defaults in ToolOptions has to be repeated here.
std::string UsageText() {
  return "Usage: kestrune-qr [OPTION]... [TEXT | -]\n"
         "Encode TEXT (standard input when it is missing or \"-\") as a QR code.\n"
         "\n"
         "Options:\n"
         "  -o, --output=FILE         write to FILE atomically; \"-\" is standard output\n"
         "  -r, --read-from=FILE      read the text from FILE\n"
         "  -t, --type=TYPE           PNG, SVG, EPS, PGM, UTF8, ANSIUTF8, ANSI or ASCII\n"
         "                            (UTF8i, ANSIUTF8i, ASCIIi: inverted); default: after\n"
         "                            the -o name (.png .svg .eps .pgm, else PNG), UTF8\n"
         "                            on the terminal without -o\n"
         "  -s, --size=1..40          pixels per module of a picture (default 8)\n"
         "  -m, --margin=0..100       quiet zone in modules (default 4)\n"
         "  -d, --dpi=N               resolution stated in a PNG, size of an SVG\n"
         "  -l, --level=L|M|Q|H       error correction level (default M)\n"
         "  -v, --symbol-version=0..40\n"
         "                            smallest symbol version, 0 = automatic (default)\n"
         "      --strict-version      exactly the -v version: fail if the text needs more\n"
         "      --mask=auto|0..7      mask pattern (default auto)\n"
         "      --encoding=ansi|utf8|raw\n"
         "                            ansi: UTF-8 text to code page 936 (default);\n"
         "                            utf8: UTF-8 text; raw: the bytes untouched\n"
         "      --foreground=RRGGBB[AA], --background=RRGGBB[AA]\n"
         "                            colours of PNG, SVG and EPS (EPS without alpha)\n"
         "      --invert              text types: dark modules as blocks or \"##\" (for\n"
         "                            dark text on a light background)\n"
         "      --matrix              print the module matrix as rows of 0 and 1 (1 dark),\n"
         "                            without the quiet zone\n"
         "      --info                print version, level, mask, segments and data bits\n"
         "  -h, --help                display this help and exit\n"
         "  -V, --version             output version information and exit\n"
         "\n"
         "UTF8 draws two module rows per line with light modules as blocks, so the code\n"
         "scans on a terminal with light text on a dark background.  Standard input is\n"
         "taken as it is, a final newline included.  When the conversion replaces input\n"
         "(malformed UTF-8, characters code page 936 lacks), one line on standard error\n"
         "says how much.\n"
         "\n"
         "Exit status: 0 done, 1 the text does not fit (or a file could not be read or\n"
         "written), 2 wrong usage.\n";
}

}  // namespace kestrune
