// SPDX-License-Identifier: GPL-3.0-or-later
#include "Batch.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "ToolMain.h"
#include "ToolSteps.h"

namespace kestrune {
namespace {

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

}  // namespace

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
  DeferredFlush deferred;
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
                          encoder, out, err, where, &deferred);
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
  // Every file reaches the disk before the exit status says so.
  if (std::string error; !deferred.Flush(error)) {
    Report(err, "", "cannot flush the files written to the disk: " + error);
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

}  // namespace kestrune
