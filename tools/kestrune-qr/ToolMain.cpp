// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolMain.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>

#include "PgmWriter.h"
#include "PngWriter.h"
#include "SvgWriter.h"
#include "SymbolBytes.h"
#include "SymbolReport.h"
#include "TerminalWriter.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

// The most bytes any symbol carries (version 40-L, all digits): longer data
// is refused by the encoder without being measured, and so is it here.
constexpr std::size_t kMaxSymbolBytes = 7089;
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

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    error = std::strerror(written ? errno : writeErrno);
    return false;
  }
  return true;
}

}  // namespace

int RunTool(const ToolOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  clsQRCode qr;
  std::string input;
  if (options.text) {
    input = *options.text;
  } else if (!ReadInput(in, input)) {
    err << kPrefix << "cannot read standard input\n";
    return kExitFailure;
  }
  if (input.size() > kMaxInputBytes) {
    err << FitMessage(qr, options, std::nullopt,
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
  const bool terminal = !reports && options.outputFile.empty();
  const bool drawn = terminal || !options.outputFile.empty();
  std::optional<clsQRCode::Symbol> symbol;
  if (reports) symbol = qr.EncodeSymbol(data, length, options.version, options.level, options.mask);
  mdlFakeBarCode::PicturePtr picture;
  if (drawn && (!reports || symbol)) {
    picture = qr.Encode(data, length, options.version, options.level, options.mask);
  }
  if (reports ? !symbol : !picture) {
    if (bytes.size() > kMaxSymbolBytes) {
      err << FitMessage(qr, options, std::nullopt, std::to_string(bytes.size()) + " bytes");
      return kExitFailure;
    }
    std::vector<std::uint8_t> bits(clsQRCode::kBitBufferSize);
    const int measureVersion = options.version == 0 ? 40 : options.version;
    const int needed =
        qr.BuildDataBits(bits.data(), data, length, measureVersion, true) - kTerminatorBits;
    if (needed <= 8 * qr.DataCapacity(measureVersion, options.level)) {
      err << kPrefix << "the encoder could not encode the text\n";
    } else {
      err << FitMessage(qr, options, needed, {});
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
    if (terminal) {
      out << TerminalArt(*picture, options.invert);
    } else {
      std::string file;
      switch (options.format) {
        case PictureFormat::kPng:
          file = PngImage(*picture, options.scale);
          break;
        case PictureFormat::kPgm:
          file = PgmImage(*picture, options.scale);
          break;
        case PictureFormat::kSvg:
          file = SvgImage(*picture, options.scale);
          break;
        case PictureFormat::kNone:
          break;
      }
      std::string error;
      if (file.empty()) {
        err << kPrefix << "cannot make the picture for " << options.outputFile << "\n";
        return kExitFailure;
      }
      if (!WriteWholeFile(options.outputFile, file, error)) {
        err << kPrefix << "cannot write " << options.outputFile << ": " << error << "\n";
        return kExitFailure;
      }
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
    case ParsedCommandLine::Action::kUsageError:
      err << kPrefix << parsed.error << "\n\n" << UsageText();
      return kExitUsage;
    case ParsedCommandLine::Action::kRun:
      break;
  }
  return RunTool(parsed.options, in, out, err);
}

}  // namespace kestrune
