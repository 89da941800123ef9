// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <algorithm>
#include <cctype>

namespace kestrune {
namespace {

constexpr OptionEntry kOptions[] = {
    {Opt::kOutput, 'o', "output", "", "FILE", "FILE",
     "write to FILE atomically; \"-\" is standard output;\n"
     "with --batch a pattern: %n the line number, %% \"%\""},
    {Opt::kReadFrom, 'r', "read-from", "", "FILE", "FILE",
     "read the text from FILE (a TEXT argument wins)"},
    {Opt::kType, 't', "type", "", "TYPE",
     "PNG SVG EPS PGM UTF8 UTF8i ANSIUTF8 ANSIUTF8i ANSI ASCII ASCIIi",
     "PNG, SVG, EPS, PGM, UTF8, ANSIUTF8, ANSI or ASCII\n"
     "(UTF8i, ANSIUTF8i, ASCIIi: inverted); default: after\n"
     "the -o name (.png .svg .eps .pgm, else PNG), UTF8\n"
     "on the terminal without -o"},
    {Opt::kSize, 's', "size", "scale", "1..40", "", "pixels per module of a picture (default 8)"},
    {Opt::kMargin, 'm', "margin", "", "0..100", "", "quiet zone in modules (default 4)"},
    {Opt::kDpi, 'd', "dpi", "", "N", "", "resolution stated in a PNG, size of an SVG"},
    {Opt::kLevel, 'l', "level", "", "L|M|Q|H", "L M Q H", "error correction level (default M)"},
    {Opt::kSymbolVersion, 'v', "symversion", "symbol-version", "0..40", "",
     "smallest symbol version, 0 = automatic (default)"},
    {Opt::kStrictVersion, '\0', "strict-version", "", "", "",
     "exactly the -v version: fail if the text needs more"},
    {Opt::kStructured, 'S', "structured", "", "", "",
     "structured symbols are not made: the run fails\n"
     "saying so (exit status 1)"},
    {Opt::kKanji, 'k', "kanji", "", "", "",
     "Shift JIS input: -i leaves its Kanji alone (Kanji\n"
     "mode is taken wherever it is cheapest, -k or not)"},
    {Opt::kCaseSensitive, 'c', "casesensitive", "", "", "",
     "keep lower-case letters as they are (the default)"},
    {Opt::kIgnoreCase, 'i', "ignorecase", "", "", "",
     "encode lower-case letters as upper-case ones"},
    {Opt::kEightBit, '8', "8bit", "", "", "", "every byte in byte mode; -k, -c and -i do nothing"},
    {Opt::kMicro, 'M', "micro", "", "", "",
     "Micro QR codes are not made: a QR code is, and\n"
     "a line on standard error says so"},
    {Opt::kRle, '\0', "rle", "", "", "", "SVG: runs of modules (always so)"},
    {Opt::kSvgPath, '\0', "svg-path", "", "", "", "SVG: one path for the modules (always so)"},
    {Opt::kInline, '\0', "inline", "", "", "", "SVG without the XML declaration"},
    {Opt::kVerbose, '\0', "verbose", "", "", "",
     "print the file and the version on standard error"},
    {Opt::kMask, '\0', "mask", "", "auto|0..7", "auto 0 1 2 3 4 5 6 7",
     "mask pattern (default auto, which is mask 0)"},
    {Opt::kEncoding, '\0', "encoding", "", "raw|ansi|utf8", "raw ansi utf8",
     "raw: the input's bytes as they are (default);\n"
     "ansi: UTF-8 text to code page 936; utf8: UTF-8\n"
     "text, checked to be well-formed"},
    {Opt::kLossy, '\0', "lossy", "", "", "",
     "let --encoding replace what it cannot convert\n"
     "(by \"?\" or U+FFFD) instead of failing"},
    {Opt::kBatch, '\0', "batch", "", "", "",
     "one code per line of -r FILE or standard input;\n"
     "empty lines are skipped; -o is a pattern with %n"},
    {Opt::kForeground, '\0', "foreground", "", "RRGGBB[AA]", "",
     "colour of the dark modules of PNG, SVG and EPS"},
    {Opt::kBackground, '\0', "background", "", "RRGGBB[AA]", "",
     "colour of the light modules (EPS without alpha)"},
    {Opt::kInvert, '\0', "invert", "", "", "",
     "text types: dark modules as blocks or \"##\" (for\n"
     "dark text on a light background)"},
    {Opt::kMatrix, '\0', "matrix", "", "", "",
     "print the module matrix as rows of 0 and 1 (1 dark),\n"
     "without the quiet zone"},
    {Opt::kInfo, '\0', "info", "", "", "", "print version, level, mask, segments and data bits"},
    {Opt::kHelp, 'h', "help", "", "", "", "display this help and exit"},
    {Opt::kVersion, 'V', "version", "", "", "", "output version information and exit"},
};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char from a non-ASCII byte can have.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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

// The type a -o name asks for.  qrencode always writes PNG unless -t says
// otherwise; following the name is kestrune-qr's own.
OutputType TypeOfName(const std::string& file) {
  const auto dot = file.find_last_of('.');
  const auto slash = file.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return OutputType::kPng;
  }
  const std::string ext = Lower(std::string_view(file).substr(dot + 1));
  if (ext == "pgm") return OutputType::kPgm;
  if (ext == "svg") return OutputType::kSvg;
  if (ext == "eps") return OutputType::kEps;
  return OutputType::kPng;
}

struct TypeName {
  std::string_view name;  // upper case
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

// Quoted for a message, escaped.
std::string Q(const std::string& s) {
  // Messages that repeat user input go through here, which keeps them on one line and stops
  // control characters from reaching the terminal.
  return "\"" + EscapedArgument(s) + "\"";
}

// "-x" or "--name" (either long name) to its option.
const OptionEntry* Find(std::string_view name) {
  for (const OptionEntry& o : kOptions) {
    if (name.size() == 2 && o.shortName != '\0' && name[1] == o.shortName) return &o;
    if (name.size() > 2 && name.substr(2) == o.longName) return &o;
    if (name.size() > 2 && !o.alias.empty() && name.substr(2) == o.alias) return &o;
  }
  return nullptr;
}

// `target` = the value when it is a number in [low, high]; else the reason,
// `bad` followed by `hint` or the range.
std::string SetNumber(const std::string& value, const std::string& bad, int low, int high,
                      int& target, const char* hint = nullptr) {
  const auto n = SmallNumber(value, low, high);
  if (!n) {
    return bad +
           (hint != nullptr ? hint : "use " + std::to_string(low) + " to " + std::to_string(high));
  }
  target = *n;
  return {};
}

// What the options said beside ToolOptions, for the checks at the end.
struct Given {
  std::optional<OutputType> type;
  bool size = false, dpi = false, colour = false;
};

// Sets what one option with its value asks for; the reason when the value
// is wrong ("" when it is right).  `name` is the option as written.
std::string Apply(const OptionEntry& option, const std::string& name, const std::string& v,
                  ToolOptions& o, Given& given) {
  const std::string bad = "bad " + name + " " + Q(v) + ": ";
  switch (option.opt) {
    case Opt::kOutput:
    case Opt::kReadFrom:
      if (v.empty()) return "option " + name + " needs a file name";
      (option.opt == Opt::kOutput ? o.outputFile : o.inputFile.emplace()) = v;
      return {};
    case Opt::kType: {
      std::string t = v;
      std::transform(t.begin(), t.end(), t.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      const auto* found = std::find_if(std::begin(kTypes), std::end(kTypes),
                                       [&](const TypeName& n) { return n.name == t; });
      if (found == std::end(kTypes)) {
        return bad + "use PNG, SVG, EPS, PGM, UTF8, ANSIUTF8, ANSI or ASCII";
      }
      given.type = found->type;
      if (found->invert) o.invert = true;
      return {};
    }
    case Opt::kSize:
      given.size = true;
      return SetNumber(v, bad, 1, kMaxScale, o.style.scale);
    case Opt::kMargin:
      return SetNumber(v, bad, 0, kMaxMargin, o.margin);
    case Opt::kDpi:
      given.dpi = true;
      return SetNumber(v, bad, 1, kMaxDpi, o.style.dpi);
    case Opt::kSymbolVersion:
      return SetNumber(v, bad, 0, 40, o.version, "use 0 (automatic) to 40");
    case Opt::kLevel: {
      static constexpr std::string_view kLevels = "LMQH";
      const auto pos =
          v.size() == 1
              ? kLevels.find(static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))))
              : std::string_view::npos;
      if (pos == std::string_view::npos) return bad + "use L, M, Q or H";
      o.level = static_cast<int>(pos) + 1;
      return {};
    }
    case Opt::kMask:
      if (Lower(v) == "auto") {
        o.mask = -1;
      } else if (const auto n = SmallNumber(v, 0, 7)) {
        o.mask = *n;
      } else {
        return bad + "use auto or 0 to 7";
      }
      return {};
    case Opt::kEncoding: {
      const std::string e = Lower(v);
      if (e == "raw") {
        o.encoding = InputEncoding::kRaw;
      } else if (e == "ansi") {
        o.encoding = InputEncoding::kAnsi;
      } else if (e == "utf8") {
        o.encoding = InputEncoding::kUtf8;
      } else {
        return bad + "use raw, ansi or utf8";
      }
      return {};
    }
    case Opt::kForeground:
    case Opt::kBackground: {
      const auto colour = ParseRgba(v);
      if (!colour) return bad + "use RRGGBB or RRGGBBAA in hexadecimal";
      (option.opt == Opt::kForeground ? o.style.foreground : o.style.background) = *colour;
      given.colour = true;
      return {};
    }
    case Opt::kStrictVersion:
      o.strictVersion = true;
      return {};
    case Opt::kStructured:
      o.structured = true;
      return {};
    case Opt::kKanji:
      o.kanji = true;
      return {};
    case Opt::kCaseSensitive:
    case Opt::kIgnoreCase:
      o.ignoreCase = option.opt == Opt::kIgnoreCase;
      return {};
    case Opt::kEightBit:
      o.byteMode = true;
      return {};
    case Opt::kMicro:
      o.micro = true;
      return {};
    case Opt::kRle:
    case Opt::kSvgPath:
      return {};
    case Opt::kInline:
      o.style.svgInline = true;
      return {};
    case Opt::kVerbose:
      o.verbose = true;
      return {};
    case Opt::kLossy:
      o.lossy = true;
      return {};
    case Opt::kBatch:
      o.batch = true;
      return {};
    case Opt::kInvert:
      o.invert = true;
      return {};
    case Opt::kMatrix:
      o.matrix = true;
      return {};
    case Opt::kInfo:
      o.info = true;
      return {};
    case Opt::kHelp:
    case Opt::kVersion:
      return {};
  }
  return {};
}

// The type and the checks that need the whole line; the reason of a usage
// error, or "".
std::string Finish(ToolOptions& o, const Given& given) {
  // -t, else -o's name, else the terminal; reports alone draw nothing.
  if (given.type) {
    o.type = given.type;
  } else if (!o.outputFile.empty() && o.outputFile != "-") {
    o.type = TypeOfName(o.outputFile);
  } else if (!o.outputFile.empty()) {
    o.type = OutputType::kPng;
  } else if (o.info || o.matrix) {
    o.type.reset();
  } else {
    o.type = OutputType::kUtf8;
  }
  // What a type cannot show is an error rather than silently dropped: it
  // would hide a forgotten -o or -t.
  const bool text = o.type && IsTextType(*o.type);
  if (given.size && (!o.type || text)) return "-s/--size needs a picture type (-t or -o)";
  if (given.dpi && !(o.type == OutputType::kPng || o.type == OutputType::kSvg)) {
    return "-d/--dpi applies to PNG and SVG only";
  }
  if (given.colour &&
      !(o.type == OutputType::kPng || o.type == OutputType::kSvg || o.type == OutputType::kEps)) {
    return "--foreground/--background apply to PNG, SVG and EPS only";
  }
  if (o.invert && !(text && o.type != OutputType::kAnsi)) {
    return "--invert applies to UTF8, ANSIUTF8 and ASCII only";
  }
  const bool toStandardOutput = o.outputFile.empty() || o.outputFile == "-";
  if (o.batch) {
    if (o.text) return "--batch reads its lines from -r FILE or standard input, not from a TEXT";
    if (o.type && !text && toStandardOutput) {
      return "--batch writes pictures to -o PATTERN (%n the line number)";
    }
    bool numbered = false;
    for (std::size_t at = o.outputFile.find('%'); at != std::string::npos;
         at = o.outputFile.find('%', at + 2)) {
      const char next = at + 1 < o.outputFile.size() ? o.outputFile[at + 1] : '\0';
      if (next != 'n' && next != '%') {
        return "bad -o pattern " + Q(o.outputFile) + ": use %n for the line number, %% for \"%\"";
      }
      numbered |= next == 'n';
    }
    // One name for every line would keep only the last code.
    if (!toStandardOutput && !numbered)
      return "the -o pattern of --batch needs %n (the line number)";
  } else if (o.type && !text && o.outputFile.empty()) {
    if (o.type == OutputType::kPng || o.type == OutputType::kPgm) {
      return "a binary picture needs -o FILE (-o - for standard output)";
    }
  }
  return {};
}

}  // namespace

std::span<const OptionEntry> Options() {
  return kOptions;
}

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

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  Given given;
  bool optionsEnded = false;
  auto usageError = [&](std::string message) {
    result.action = ParsedCommandLine::Action::kUsageError;
    result.error = std::move(message);
    return result;
  };
  std::vector<std::string> list = args;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string arg = list[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      // qrencode encodes the first text and passes over the others.
      if (!result.options.text) result.options.text = arg;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value", "-xVALUE", or the name alone.
    const bool isLong = arg.compare(0, 2, "--") == 0;
    const auto eq = isLong ? arg.find('=') : std::string::npos;
    const std::string name = isLong ? arg.substr(0, eq) : arg.substr(0, 2);
    std::optional<std::string> value;
    if (eq != std::string::npos) value = arg.substr(eq + 1);
    if (!isLong && arg.size() > 2) value = arg.substr(2);
    const OptionEntry* option = Find(name);
    const bool takesValue = option != nullptr && !option->value.empty();
    // Short options without a value go together, as getopt takes them
    // ("-8iv 3" is "-8 -i -v 3"): the rest is read as the next argument.
    if (!isLong && option != nullptr && !takesValue && value) {
      if (option->opt == Opt::kHelp || option->opt == Opt::kVersion) {
        result.action = option->opt == Opt::kHelp ? ParsedCommandLine::Action::kHelp
                                                  : ParsedCommandLine::Action::kVersion;
        return result;
      }
      if (std::string why = Apply(*option, name, "", result.options, given); !why.empty()) {
        return usageError(std::move(why));
      }
      if ((*value)[0] == '-') return usageError("unknown option " + Q(arg));
      list[i] = "-" + *value;
      --i;
      continue;
    }
    if (option == nullptr || (!takesValue && value)) return usageError("unknown option " + Q(arg));
    if (option->opt == Opt::kHelp || option->opt == Opt::kVersion) {
      result.action = option->opt == Opt::kHelp ? ParsedCommandLine::Action::kHelp
                                                : ParsedCommandLine::Action::kVersion;
      return result;
    }
    if (takesValue && !value) {
      if (i + 1 >= list.size()) {
        return usageError("option " + name +
                          (option->value == "FILE" ? " needs a file name" : " needs a value"));
      }
      value = list[++i];
    }
    if (std::string why = Apply(*option, name, value.value_or(""), result.options, given);
        !why.empty()) {
      return usageError(std::move(why));
    }
  }
  if (std::string why = Finish(result.options, given); !why.empty()) {
    return usageError(std::move(why));
  }
  return result;
}

}  // namespace kestrune
