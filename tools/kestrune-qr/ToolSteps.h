// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of a run that one code and a batch share: encoding a text with
// the options, writing what was made, and the one-line messages.

#include <optional>
#include <string>

#include "AtomicFile.h"
#include "CommandLine.h"
#include "ToolIo.h"
#include "clsQRCode.h"

namespace kestrune {

// One message line on standard error, after the program's name; `where` is
// "" or "line N: ", after "warning: " for a warning.
void Report(ByteSink& err, const std::string& where, const std::string& what);

// What one encoding made: the symbol's parts when a report asks for them,
// and the picture with the quiet zone asked for when something is drawn.
struct Encoded {
  std::optional<clsQRCode::Symbol> symbol;
  std::optional<mdlFakeBarCode::Picture> picture;
  int version = 0;
};

// The encoder of a run, made once and used for every text of a batch.
class TextEncoder {
 public:
  explicit TextEncoder(const ToolOptions& options);

  // Encodes the bytes; false with the reason in `why` when they fit no
  // symbol the options allow.
  bool Encode(const std::string& bytes, Encoded& encoded, std::string& why);

  // Why a text does not fit, naming the limit: with the bits it needs when
  // they were measured, else with `size` ("8000 bytes").
  std::string FitMessage(std::optional<int> neededBits, const std::string& size) const;

  int CapacityBits(int version, int level) const { return 8 * qr_.DataCapacity(version, level); }

 private:
  bool EncodeAt(const std::uint8_t* data, std::int32_t length, int version, Encoded& encoded,
                mdlFakeBarCode::PicturePtr& picture);

  const ToolOptions& options_;
  clsQRCode qr_;
  int fitVersion_ = 0;  // the version a text must fit: 0 any, else the strict one
};

// The symbol's bytes for `input` (converted where the options ask) and their
// encoding; false with a message on err.
bool EncodeText(const std::string& input, const ToolOptions& options, TextEncoder& encoder,
                Encoded& encoded, ByteSink& err, const std::string& where);

// The reports and the picture, to standard output or atomically to `file`
// ("" or "-": standard output), its flush put off into `deferred` where one
// is given; false with a message on err.
bool WriteOutputs(const Encoded& encoded, const ToolOptions& options, const std::string& file,
                  const TextEncoder& encoder, ByteSink& out, ByteSink& err,
                  const std::string& where, DeferredFlush* deferred = nullptr);

// A file named with -r, open for reading; -1 with a message on err.
int OpenInput(const std::string& path, ByteSink& err);

}  // namespace kestrune
