// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for clsQRCode::Encode.  The first three input bytes choose
// the version, level and mask (out-of-range values included, as a caller may
// pass them); the rest is the message.  Every picture must read back, with
// zxing-cpp, as exactly the message at the level asked for.  The version is
// judged twice: against the encoder's own measurement (the search picks the
// smallest version its stream fits) and against the standard's capacities
// (a one-mode stream of the message, counted independently, bounds the
// version from above, and fixes it for digits alone).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "IsoCapacity.h"
#include "ZxingRead.h"
#include "clsQRCode.h"

namespace {

using kestrune::clsQRCode;

struct Request {
  std::int32_t version;
  std::int32_t ecLevel;
  std::int32_t mask;
};

Request Decide(const std::uint8_t* input, std::size_t size) {
  Request r{0, 2, -1};
  if (size >= 1) {
    // Half the inputs let the encoder choose (0, or above 40, which means the
    // same); the other half fix a version or pass a negative one.
    const std::uint8_t b = input[0];
    if (b < 0x80) {
      r.version = (b & 1) ? 0 : 41 + (b >> 1);
    } else {
      r.version = (b & 0x7F) % 42 - 1;
    }
  }
  if (size >= 2) r.ecLevel = input[1] % 6;    // 0 and 5 stand for M
  if (size >= 3) r.mask = input[2] % 10 - 1;  // -1 and 8 stand for mask 0
  return r;
}

[[noreturn]] void Fail(const char* what, const Request& r, std::int32_t length) {
  std::fprintf(stderr, "EncodeFuzzer: %s (version %d, level %d, mask %d, %d bytes)\n", what,
               r.version, r.ecLevel, r.mask, length);
  std::abort();
}

// True when the stream for version v needs more data bits than it offers.
bool Exceeds(const clsQRCode& qr, const std::uint8_t* data, std::int32_t length, std::int32_t v,
             std::int32_t level) {
  const std::int32_t bits = qr.BuildDataBits(nullptr, data, length, v, true);
  return bits - 4 > 8 * qr.DataCapacity(v, level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  static clsQRCode qr;
  const Request r = Decide(input, size);
  const std::size_t header = size < 3 ? size : 3;
  const std::uint8_t* data = input + header;
  const auto length = static_cast<std::int32_t>(size - header);
  const std::int32_t level = r.ecLevel >= 1 && r.ecLevel <= 4 ? r.ecLevel : 2;
  const bool automatic = r.version == 0 || r.version > 40;

  const std::string message(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  const char narrowest = kestrune::testing::NarrowestMode(message);
  const int oneMode = kestrune::testing::SmallestOneModeVersion(message, level, narrowest);

  const auto picture = qr.Encode(data, length, r.version, r.ecLevel, r.mask);
  if (!picture) {
    if (r.version < 0) return 0;
    if (!Exceeds(qr, data, length, automatic ? 40 : r.version, level)) {
      Fail("no picture although the data fits", r, length);
    }
    const bool oneModeFits =
        automatic ? oneMode != 0
                  : kestrune::testing::OneModeBits(narrowest, length, r.version) <=
                        8 * kestrune::testing::StandardDataCodewords(r.version, level);
    if (oneModeFits) Fail("no picture although a one-mode stream fits", r, length);
    return 0;
  }
  if (r.version < 0) Fail("a picture for a negative version", r, length);

  // A square of SymbolSize(v) + 8 pixels for some version v.
  const int side = picture->Width();
  const std::int32_t v = (side - 25) / 4;
  if (picture->Height() != side || side < 29 || (side - 25) % 4 != 0 || v > 40) {
    Fail("a picture of an impossible size", r, length);
  }
  if (!automatic && v != r.version) Fail("a version other than the one asked for", r, length);
  if (Exceeds(qr, data, length, v, level)) Fail("a symbol too small for its data", r, length);
  if (automatic && v > 1 && !Exceeds(qr, data, length, v - 1, level)) {
    Fail("a larger version than needed", r, length);
  }
  if (automatic && oneMode != 0 && v > oneMode) {
    Fail("a larger version than a one-mode stream needs", r, length);
  }
  if (automatic && narrowest == 'n' && v != oneMode) {
    Fail("digits in another version than their numeric stream needs", r, length);
  }

  // Three pixels per module suits zxing-cpp's detector; a symbol it misses
  // there is tried once more larger before it counts as unreadable.
  auto read = kestrune::testing::ReadQr(*picture, 3);
  if (!read) read = kestrune::testing::ReadQr(*picture, 5);
  if (!read) Fail("zxing-cpp cannot read the symbol", r, length);
  if (read->bytes != message) Fail("zxing-cpp reads other bytes", r, length);
  if (read->ecLevel != std::string(1, "LMQH"[level - 1])) {
    Fail("zxing-cpp reads another level", r, length);
  }
  return 0;
}
