// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes a QR symbol carries for an input text and encoding, and what the
// conversion had to replace on the way.

#include <cstddef>
#include <string>
#include <string_view>

#include "CommandLine.h"

namespace kestrune {

struct SymbolBytes {
  std::string bytes;
  // Ill-formed UTF-8 sequences of the input (each became one U+FFFD, or one
  // "?" in code page 936); a well-formed U+FFFD in the input is not counted.
  std::size_t invalidSequences = 0;
  // Well-formed characters code page 936 cannot hold (each became one "?").
  std::size_t unmappedCharacters = 0;
};

// kAnsi: the input read as UTF-8 and converted to code page 936 (characters
// the code page lacks become "?"); kUtf8: the input as well-formed UTF-8
// (malformed sequences become U+FFFD); kRaw: the input itself, nothing
// replaced.
SymbolBytes ToSymbolBytes(std::string_view input, InputEncoding encoding);

// One line for standard error saying how much the conversion replaced, ending
// in a newline; "" when nothing was replaced.
std::string ReplacementNotice(const SymbolBytes& converted, InputEncoding encoding);

}  // namespace kestrune
