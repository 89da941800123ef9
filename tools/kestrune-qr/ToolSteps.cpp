// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolSteps.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "AtomicFile.h"
#include "EpsWriter.h"
#include "PgmWriter.h"
#include "PngWriter.h"
#include "Raster.h"
#include "SvgWriter.h"
#include "SymbolBytes.h"
#include "SymbolReport.h"
#include "TextWriter.h"

namespace kestrune {
namespace {

// The most bytes any symbol carries (version 40-L, all digits): longer data
// is refused by the encoder without being measured, and so is it here.
constexpr std::size_t kMaxSymbolBytes = clsQRCode::kMaxDataBytes;
// BuildDataBits counts a 4-bit terminator that a full symbol may cut.
constexpr int kTerminatorBits = 4;

const char* const kPrefix = "kestrune-qr: ";

// The version of an encoder picture (side 4 v + 17 inside its quiet zone),
// or of the symbol when one was made.
int VersionOf(const Encoded& encoded, const mdlFakeBarCode::PicturePtr& picture) {
  if (encoded.symbol) return encoded.symbol->version;
  return (picture->Width() - 2 * kEncoderMargin - 17) / 4;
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

// -i: the letters a-z upper-cased, as qrencode does.
std::string UpperCased(std::string bytes, const ToolOptions& options) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    // A double-byte character keeps its trail byte, which may be a letter:
    // code page 936's when it is the encoding, Shift JIS Kanji under -k
    // (the ranges qrencode takes for Kanji).  Raw bytes otherwise are
    // upper-cased one by one, as qrencode does.
    const unsigned word = c << 8 | next;
    const bool pair =
        (options.encoding == InputEncoding::kAnsi && c >= 0x81 && c <= 0xFE && next != 0) ||
        (options.kanji &&
         ((word >= 0x8140 && word <= 0x9FFC) || (word >= 0xE040 && word <= 0xEBBF)));
    if (pair) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      bytes[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return bytes;
}

}  // namespace

void Report(ByteSink& err, const std::string& where, const std::string& what) {
  err.Write(kPrefix + where + what + "\n");
}

TextEncoder::TextEncoder(const ToolOptions& options) : options_(options) {
  // Without --strict-version a version is the smallest allowed, as in
  // qrencode: the text is refused only where no version fits it.
  fitVersion_ = options.strictVersion ? options.version : 0;
  qr_.SetByteModeOnly(options.byteMode);
}

bool TextEncoder::Encode(const std::string& given, Encoded& encoded, std::string& why) {
  const std::string upper =
      options_.ignoreCase && !options_.byteMode ? UpperCased(given, options_) : std::string();
  const std::string& bytes = options_.ignoreCase && !options_.byteMode ? upper : given;
  encoded = {};
  if (bytes.size() > kMaxSymbolBytes) {
    why = FitMessage(std::nullopt, std::to_string(bytes.size()) + " bytes");
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int32_t>(bytes.size());
  mdlFakeBarCode::PicturePtr picture;
  bool made = EncodeAt(data, length, fitVersion_, encoded, picture);
  if (made && options_.version > VersionOf(encoded, picture)) {
    // Fitting a smaller version, the text fits a larger one too, unless
    // longer count fields of a larger version class tip it over.
    made = false;
    for (int v = options_.version; v <= 40 && !made; ++v) {
      made = EncodeAt(data, length, v, encoded, picture);
    }
  }
  if (!made) {
    std::vector<std::uint8_t> bits(clsQRCode::kBitBufferSize);
    const int measureVersion = fitVersion_ == 0 ? 40 : fitVersion_;
    const int needed =
        qr_.BuildDataBits(bits.data(), data, length, measureVersion, true) - kTerminatorBits;
    why = needed <= 8 * qr_.DataCapacity(measureVersion, options_.level)
              ? "the encoder could not encode the text"
              : FitMessage(needed, {});
    return false;
  }
  encoded.version = VersionOf(encoded, picture);
  if (options_.type) {
    if (!picture) {
      const int side = encoded.symbol->Side() + 3;
      picture =
          mdlFakeBarCode::MatrixToPicture(encoded.symbol->matrix.data(), side, side, 4, 4, 1, 1);
    }
    if (!picture) {
      why = "the encoder gave no picture";
      return false;
    }
    encoded.picture = WithMargin(*picture, options_.margin);
  }
  return true;
}

std::string TextEncoder::FitMessage(std::optional<int> neededBits, const std::string& size) const {
  const int limitVersion = fitVersion_ == 0 ? 40 : fitVersion_;
  const int capacityBits = 8 * qr_.DataCapacity(limitVersion, options_.level);
  const std::string where =
      fitVersion_ == 0 ? "any version" : "version " + std::to_string(fitVersion_);
  const std::string text = neededBits
                               ? "the text needs " + std::to_string(*neededBits) + " data bits and"
                               : "the text (" + size + ")";
  return text + " does not fit " + where + " at level " + LevelName(options_.level) + " (at most " +
         std::to_string(capacityBits) + " data bits" + (fitVersion_ == 0 ? " in version 40" : "") +
         ")";
}

// One encoding at `version`: the symbol's parts for the reports (and the
// picture drawn from them), else the picture alone.
bool TextEncoder::EncodeAt(const std::uint8_t* data, std::int32_t length, int version,
                           Encoded& encoded, mdlFakeBarCode::PicturePtr& picture) {
  encoded.symbol.reset();
  picture.reset();
  if (options_.info || options_.matrix) {
    encoded.symbol = qr_.EncodeSymbol(data, length, version, options_.level, options_.mask);
    return encoded.symbol.has_value();
  }
  picture = qr_.Encode(data, length, version, options_.level, options_.mask);
  return picture != nullptr;
}

bool EncodeText(const std::string& input, const ToolOptions& options, TextEncoder& encoder,
                Encoded& encoded, ByteSink& err, const std::string& where) {
  const SymbolBytes converted = ToSymbolBytes(input, options.encoding);
  if (converted.Replaced()) {
    // With --lossy the code is made: what was replaced is a warning, told
    // apart from the errors of lines that made no code.
    Report(err, options.lossy ? "warning: " + where : where,
           ReplacementNotice(converted, options.encoding, options.lossy));
    if (!options.lossy) return false;
  }
  std::string why;
  if (!encoder.Encode(converted.bytes, encoded, why)) {
    Report(err, where, why);
    return false;
  }
  return true;
}

bool WriteOutputs(const Encoded& encoded, const ToolOptions& options, const std::string& file,
                  const TextEncoder& encoder, ByteSink& out, ByteSink& err,
                  const std::string& where, DeferredFlush* deferred) {
  std::string text;
  if (options.info) {
    const auto& symbol = *encoded.symbol;
    text += InfoText(symbol, encoder.CapacityBits(symbol.version, symbol.ecLevel));
  }
  if (options.matrix) text += MatrixText(*encoded.symbol);
  std::string bytes;
  if (encoded.picture) {
    bytes = PictureFile(*encoded.picture, options);
    if (bytes.empty()) {
      Report(err, where, "cannot make the picture");
      return false;
    }
  }
  const bool toFile = !file.empty() && file != "-";
  if (!toFile) text += bytes;
  if (!text.empty() && !out.Write(text)) {
    Report(err, where, "cannot write standard output");
    return false;
  }
  if (toFile && encoded.picture) {
    if (std::string error; !WriteFileAtomically(file, bytes, error, deferred)) {
      Report(err, where, "cannot write " + EscapedArgument(file) + ": " + error);
      return false;
    }
  }
  // qrencode's words, so that what reads them keeps working.
  if (options.verbose) {
    err.Write("File: " + (toFile ? EscapedArgument(file) : std::string("(stdout)")) +
              ", Version: " + std::to_string(encoded.version) + "\n");
  }
  return true;
}

int OpenInput(const std::string& path, ByteSink& err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Report(err, "", "cannot read " + EscapedArgument(path) + ": " + std::strerror(errno));
  return fd;
}

}  // namespace kestrune
