// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolMain.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>

#include "AtomicFile.h"
#include "EpsWriter.h"
#include "PgmWriter.h"
#include "PngWriter.h"
#include "Raster.h"
#include "SvgWriter.h"
#include "SymbolBytes.h"
#include "SymbolReport.h"
#include "TextWriter.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

// The most bytes any symbol carries (version 40-L, all digits): longer data
// is refused by the encoder without being measured, and so is it here.
constexpr std::size_t kMaxSymbolBytes = clsQRCode::kMaxDataBytes;
// BuildDataBits counts a 4-bit terminator that a full symbol may cut.
constexpr int kTerminatorBits = 4;

const char* const kPrefix = "kestrune-qr: ";

// Reads up to kMaxInputBytes + 1 bytes; false on a read error.
bool ReadInput(std::istream& in, std::string& text) {
  char buffer[8192];
  while (text.size() <= kMaxInputBytes) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (!in) return !in.bad();
  }
  return true;
}

// Why the text does not fit, naming the limit; neededBits when measured.
std::string FitMessage(const clsQRCode& qr, const ToolOptions& options,
                       std::optional<int> neededBits, const std::string& size) {
  const int limitVersion = options.version == 0 ? 40 : options.version;
  const int capacityBits = 8 * qr.DataCapacity(limitVersion, options.level);
  std::string where =
      options.version == 0 ? "any version" : "version " + std::to_string(options.version);
  std::string text = neededBits ? "the text needs " + std::to_string(*neededBits) + " data bits and"
                                : "the text (" + size + ")";
  return kPrefix + text + " does not fit " + where + " at level " + LevelName(options.level) +
         " (at most " + std::to_string(capacityBits) + " data bits" +
         (options.version == 0 ? " in version 40" : "") + ")\n";
}

// Reads a file of at most kMaxInputBytes + 1 bytes; false when it cannot.
bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[8192];
  while (text.size() <= kMaxInputBytes) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    text.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  const bool failed = std::ferror(f) != 0;
  if (failed) error = std::strerror(errno);
  std::fclose(f);
  return !failed;
}

std::string PictureFile(const mdlFakeBarCode::Picture& picture, const ToolOptions& options) {
  switch (*options.type) {
    case OutputType::kPng:
      return PngImage(picture, options.style);
    case OutputType::kPgm:
      return PgmImage(picture, options.style.scale);
    case OutputType::kSvg:
      return SvgImage(picture, options.style);
    case OutputType::kEps:
      return EpsImage(picture, options.style);
    default:
      return TextArt(picture, options.margin, *options.type, options.invert);
  }
}

// The version of an encoder picture (side 4 v + 17 inside its quiet zone).
int PictureVersion(const mdlFakeBarCode::Picture& picture) {
  return (picture.Width() - 2 * kEncoderMargin - 17) / 4;
}

}  // namespace

int RunTool(const ToolOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  clsQRCode qr;
  std::string input;
  if (options.text) {
    input = *options.text;
  } else if (options.inputFile) {
    std::string error;
    if (!ReadFile(*options.inputFile, input, error)) {
      err << kPrefix << "cannot read " << EscapedArgument(*options.inputFile) << ": " << error
          << "\n";
      return kExitFailure;
    }
  } else if (!ReadInput(in, input)) {
    err << kPrefix << "cannot read standard input\n";
    return kExitFailure;
  }
  // Without --strict-version a version is the smallest allowed, as in
  // qrencode: the text is refused only where no version fits it.
  ToolOptions fit = options;
  if (!options.strictVersion) fit.version = 0;
  if (input.size() > kMaxInputBytes) {
    err << FitMessage(qr, fit, std::nullopt,
                      "more than " + std::to_string(kMaxInputBytes) + " bytes");
    return kExitFailure;
  }

  const SymbolBytes converted = ToSymbolBytes(input, options.encoding);
  err << ReplacementNotice(converted, options.encoding);
  const std::string& bytes = converted.bytes;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int32_t>(bytes.size());

  // An encoding is a good part of a run's time, so only what is asked for is
  // made: the symbol's parts for the reports, the picture for the rest.
  const bool reports = options.info || options.matrix;
  const bool drawn = options.type.has_value();
  std::optional<clsQRCode::Symbol> symbol;
  mdlFakeBarCode::PicturePtr picture;
  auto encodeAt = [&](int version) {
    symbol.reset();
    picture.reset();
    if (reports) symbol = qr.EncodeSymbol(data, length, version, options.level, options.mask);
    if (drawn && (!reports || symbol)) {
      picture = qr.Encode(data, length, version, options.level, options.mask);
    }
    return reports ? symbol.has_value() : picture != nullptr;
  };
  auto versionOf = [&] { return symbol ? symbol->version : PictureVersion(*picture); };
  bool encoded = encodeAt(fit.version == 0 ? 0 : options.version);
  if (encoded && options.version > versionOf()) {
    // Fitting a smaller version, the text fits a larger one too, unless
    // longer count fields of a larger version class tip it over.
    encoded = false;
    for (int v = options.version; v <= 40 && !encoded; ++v) encoded = encodeAt(v);
  }
  if (!encoded) {
    if (bytes.size() > kMaxSymbolBytes) {
      err << FitMessage(qr, fit, std::nullopt, std::to_string(bytes.size()) + " bytes");
      return kExitFailure;
    }
    std::vector<std::uint8_t> bits(clsQRCode::kBitBufferSize);
    const int measureVersion = fit.version == 0 ? 40 : fit.version;
    const int needed =
        qr.BuildDataBits(bits.data(), data, length, measureVersion, true) - kTerminatorBits;
    if (needed <= 8 * qr.DataCapacity(measureVersion, options.level)) {
      err << kPrefix << "the encoder could not encode the text\n";
    } else {
      err << FitMessage(qr, fit, needed, {});
    }
    return kExitFailure;
  }

  if (options.info) out << InfoText(*symbol, 8 * qr.DataCapacity(symbol->version, symbol->ecLevel));
  if (options.matrix) out << MatrixText(*symbol);

  if (drawn) {
    if (!picture) {
      err << kPrefix << "the encoder gave no picture\n";
      return kExitFailure;
    }
    const std::string file = PictureFile(WithMargin(*picture, options.margin), options);
    if (file.empty()) {
      err << kPrefix << "cannot make the picture\n";
      return kExitFailure;
    }
    if (options.outputFile.empty() || options.outputFile == "-") {
      out << file;
    } else if (std::string error; !WriteFileAtomically(options.outputFile, file, error)) {
      err << kPrefix << "cannot write " << EscapedArgument(options.outputFile) << ": " << error
          << "\n";
      return kExitFailure;
    }
  }
  out.flush();
  if (!out) {
    err << kPrefix << "cannot write standard output\n";
    return kExitFailure;
  }
  return kExitOk;
}

int ToolMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  switch (parsed.action) {
    case ParsedCommandLine::Action::kHelp:
      out << UsageText();
      return kExitOk;
    case ParsedCommandLine::Action::kVersion:
      out << VersionText();
      return kExitOk;
    case ParsedCommandLine::Action::kUsageError:
      err << kPrefix << parsed.error << "\n"
          << "Try 'kestrune-qr --help' for more information.\n";
      return kExitUsage;
    case ParsedCommandLine::Action::kRun:
      break;
  }
  return RunTool(parsed.options, in, out, err);
}

}  // namespace kestrune
