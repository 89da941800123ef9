// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolMain.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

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

// One message line on standard error; `where` is "" or "line N: ".
void Report(ByteSink& err, const std::string& where, const std::string& what) {
  err.Write(kPrefix + where + what + "\n");
}

// What one encoding made: the symbol's parts when a report asks for them,
// and the picture with the quiet zone asked for when something is drawn.
struct Encoded {
  std::optional<clsQRCode::Symbol> symbol;
  std::optional<mdlFakeBarCode::Picture> picture;
};

// The encoder of a run, made once and used for every text of a batch.
class TextEncoder {
 public:
  explicit TextEncoder(const ToolOptions& options) : options_(options) {
    // Without --strict-version a version is the smallest allowed, as in
    // qrencode: the text is refused only where no version fits it.
    fitVersion_ = options.strictVersion ? options.version : 0;
  }

  // Encodes the bytes; false with the reason in `why` when they fit no
  // symbol the options allow.
  bool Encode(const std::string& bytes, Encoded& encoded, std::string& why) {
    encoded = {};
    if (bytes.size() > kMaxSymbolBytes) {
      why = FitMessage(std::nullopt, std::to_string(bytes.size()) + " bytes");
      return false;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    mdlFakeBarCode::PicturePtr picture;
    bool made = EncodeAt(data, length, fitVersion_, encoded, picture);
    if (made && options_.version > Version(encoded, picture)) {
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

  // Why a text does not fit, naming the limit; neededBits when measured.
  std::string FitMessage(std::optional<int> neededBits, const std::string& size) const {
    const int limitVersion = fitVersion_ == 0 ? 40 : fitVersion_;
    const int capacityBits = 8 * qr_.DataCapacity(limitVersion, options_.level);
    const std::string where =
        fitVersion_ == 0 ? "any version" : "version " + std::to_string(fitVersion_);
    const std::string text =
        neededBits ? "the text needs " + std::to_string(*neededBits) + " data bits and"
                   : "the text (" + size + ")";
    return text + " does not fit " + where + " at level " + LevelName(options_.level) +
           " (at most " + std::to_string(capacityBits) + " data bits" +
           (fitVersion_ == 0 ? " in version 40" : "") + ")";
  }

  int CapacityBits(int version, int level) const { return 8 * qr_.DataCapacity(version, level); }

 private:
  // One encoding at `version`: the symbol's parts for the reports (and the
  // picture drawn from them), else the picture alone.
  bool EncodeAt(const std::uint8_t* data, std::int32_t length, int version, Encoded& encoded,
                mdlFakeBarCode::PicturePtr& picture) {
    encoded.symbol.reset();
    picture.reset();
    if (options_.info || options_.matrix) {
      encoded.symbol = qr_.EncodeSymbol(data, length, version, options_.level, options_.mask);
      return encoded.symbol.has_value();
    }
    picture = qr_.Encode(data, length, version, options_.level, options_.mask);
    return picture != nullptr;
  }

  int Version(const Encoded& encoded, const mdlFakeBarCode::PicturePtr& picture) const {
    if (encoded.symbol) return encoded.symbol->version;
    return (picture->Width() - 2 * kEncoderMargin - 17) / 4;
  }

  const ToolOptions& options_;
  clsQRCode qr_;
  int fitVersion_ = 0;
};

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

// Step 3: the reports and the picture, to standard output or atomically to
// `file`.  false with a message on err when something cannot be written.
bool WriteOutputs(const Encoded& encoded, const ToolOptions& options, const std::string& file,
                  const TextEncoder& encoder, ByteSink& out, ByteSink& err,
                  const std::string& where) {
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
  if (!toFile || !encoded.picture) return true;
  if (std::string error; !WriteFileAtomically(file, bytes, error)) {
    Report(err, where, "cannot write " + EscapedArgument(file) + ": " + error);
    return false;
  }
  return true;
}

// Step 2 for one text: the symbol's bytes (converted where asked), and its
// encoding.  false with a message on err.
bool EncodeText(const std::string& input, const ToolOptions& options, TextEncoder& encoder,
                Encoded& encoded, ByteSink& err, const std::string& where) {
  const SymbolBytes converted = ToSymbolBytes(input, options.encoding);
  if (converted.Replaced()) {
    Report(err, where, ReplacementNotice(converted, options.encoding, options.lossy));
    if (!options.lossy) return false;
  }
  std::string why;
  if (!encoder.Encode(converted.bytes, encoded, why)) {
    Report(err, where, why);
    return false;
  }
  return true;
}

// A file given with -r, open for reading; -1 with a message on err.
int OpenInput(const std::string& path, ByteSink& err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Report(err, "", "cannot read " + EscapedArgument(path) + ": " + std::strerror(errno));
  return fd;
}

// Step 1 for one code: the text argument, else -r FILE, else standard input.
bool ReadText(const ToolOptions& options, ByteSource& in, std::string& input, ByteSink& err) {
  if (options.text) {
    input = *options.text;
    return true;
  }
  if (!options.inputFile) {
    if (ReadUpTo(in, kMaxInputBytes, input)) return true;
    Report(err, "", "cannot read standard input");
    return false;
  }
  const int fd = OpenInput(*options.inputFile, err);
  if (fd < 0) return false;
  FdSource file(fd);
  const bool read = ReadUpTo(file, kMaxInputBytes, input);
  const int readErrno = errno;
  ::close(fd);
  if (!read) {
    Report(err, "",
           "cannot read " + EscapedArgument(*options.inputFile) + ": " + std::strerror(readErrno));
  }
  return read;
}

// The lines of a batch's input, LF or CR LF at their ends.
class LineReader {
 public:
  explicit LineReader(ByteSource& in) : in_(in) {}

  // The next line without its line end, cut after limit + 1 bytes (the rest
  // of it skipped); false at the end of the input or on a read error.
  bool Next(std::string& line, std::size_t limit) {
    line.clear();
    bool any = false;
    for (;;) {
      if (at_ == end_) {
        if (ended_) return any && Finish(line);
        const long n = in_.Read(buffer_, sizeof buffer_);
        if (n <= 0) {
          failed_ = n < 0;
          ended_ = true;
          continue;
        }
        at_ = 0;
        end_ = static_cast<std::size_t>(n);
      }
      any = true;
      const char* start = buffer_ + at_;
      const void* lf = std::memchr(start, '\n', end_ - at_);
      const std::size_t count = lf != nullptr
                                    ? static_cast<std::size_t>(static_cast<const char*>(lf) - start)
                                    : end_ - at_;
      if (line.size() <= limit) line.append(start, std::min(count, limit + 1 - line.size()));
      at_ += count;
      if (lf != nullptr) {
        ++at_;
        return Finish(line);
      }
    }
  }
  bool Failed() const { return failed_; }

 private:
  static bool Finish(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

  ByteSource& in_;
  char buffer_[65536];
  std::size_t at_ = 0, end_ = 0;
  bool ended_ = false, failed_ = false;
};

int RunBatch(const ToolOptions& options, ByteSource& in, ByteSink& out, ByteSink& err) {
  std::optional<FdSource> file;
  int fd = -1;
  if (options.inputFile) {
    fd = OpenInput(*options.inputFile, err);
    if (fd < 0) return kExitFailure;
    file.emplace(fd);
  }
  auto reader = std::make_unique<LineReader>(file ? static_cast<ByteSource&>(*file) : in);
  TextEncoder encoder(options);
  const bool toFiles = !options.outputFile.empty() && options.outputFile != "-";
  std::string line;
  Encoded encoded;
  long number = 0, codes = 0, failures = 0;
  while (reader->Next(line, kMaxInputBytes)) {
    ++number;
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    bool made = false;
    if (line.size() > kMaxInputBytes) {
      Report(err, where,
             encoder.FitMessage(std::nullopt,
                                "more than " + std::to_string(kMaxInputBytes) + " bytes"));
    } else if (EncodeText(line, options, encoder, encoded, err, where)) {
      made = WriteOutputs(encoded, options,
                          toFiles ? BatchFileName(options.outputFile, number) : options.outputFile,
                          encoder, out, err, where);
    }
    made ? ++codes : ++failures;
  }
  const bool readFailed = reader->Failed();
  const int readErrno = errno;
  if (fd >= 0) ::close(fd);
  if (readFailed) {
    Report(err, "",
           "cannot read " +
               (options.inputFile ? EscapedArgument(*options.inputFile) : "standard input") + ": " +
               std::strerror(readErrno));
    return kExitFailure;
  }
  if (codes + failures == 0) {
    Report(err, "", "No input data.");
    return kExitFailure;
  }
  if (failures > 0) {
    Report(err, "",
           std::to_string(failures) + " of " + std::to_string(codes + failures) +
               (codes + failures == 1 ? " line" : " lines") + " made no code");
  }
  return failures == 0 ? kExitOk : kExitFailure;
}

}  // namespace

std::string BatchFileName(const std::string& pattern, long number) {
  std::string name;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'n') {
      name += std::to_string(number);
      ++i;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
      name += '%';
      ++i;
    } else {
      name += pattern[i];
    }
  }
  return name;
}

int RunTool(const ToolOptions& options, ByteSource& in, ByteSink& out, ByteSink& err) {
  if (options.batch) return RunBatch(options, in, out, err);
  // 1. the input
  std::string input;
  if (!ReadText(options, in, input, err)) return kExitFailure;
  if (input.empty()) {
    Report(err, "", "No input data.");
    return kExitFailure;
  }
  TextEncoder encoder(options);
  if (input.size() > kMaxInputBytes) {
    Report(
        err, "",
        encoder.FitMessage(std::nullopt, "more than " + std::to_string(kMaxInputBytes) + " bytes"));
    return kExitFailure;
  }
  // 2. one encoding
  Encoded encoded;
  if (!EncodeText(input, options, encoder, encoded, err, "")) return kExitFailure;
  // 3. every output
  if (!WriteOutputs(encoded, options, options.outputFile, encoder, out, err, "")) {
    return kExitFailure;
  }
  return kExitOk;
}

int ToolMain(const std::vector<std::string>& args, ByteSource& in, ByteSink& out, ByteSink& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  switch (parsed.action) {
    case ParsedCommandLine::Action::kHelp:
      return out.Write(UsageText()) ? kExitOk : kExitFailure;
    case ParsedCommandLine::Action::kVersion:
      return out.Write(VersionText()) ? kExitOk : kExitFailure;
    case ParsedCommandLine::Action::kUsageError:
      Report(err, "", parsed.error);
      err.Write("Try 'kestrune-qr --help' for more information.\n");
      return kExitUsage;
    case ParsedCommandLine::Action::kRun:
      break;
  }
  return RunTool(parsed.options, in, out, err);
}

}  // namespace kestrune
