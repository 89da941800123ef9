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
  // Where the first of these begins in the input, counted from 0; npos when
  // nothing was replaced.
  std::size_t firstReplaced = std::string::npos;

  bool Replaced() const { return invalidSequences + unmappedCharacters > 0; }
};

// kAnsi: the input read as UTF-8 and converted to code page 936 (characters
// the code page lacks become "?"); kUtf8: the input as well-formed UTF-8
// (malformed sequences become U+FFFD); kRaw: the input itself, nothing
// replaced.
SymbolBytes ToSymbolBytes(std::string_view input, InputEncoding encoding);

// What the conversion replaced, as a sentence for standard error without
// the program's name or a newline: "replaced 2 characters code page 936
// cannot hold by "?"" with `lossy`, else why the conversion fails, with the
// count and the byte (from 1) where the first replaced input begins.  ""
// when nothing was replaced.
std::string ReplacementNotice(const SymbolBytes& converted, InputEncoding encoding, bool lossy);

}  // namespace kestrune
