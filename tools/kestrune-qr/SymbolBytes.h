#pragma once
// The bytes a QR symbol carries for an input text and encoding.

#include <string>
#include <string_view>

#include "CommandLine.h"

namespace kestrune {

// kAnsi: the input read as UTF-8 and converted to code page 936 (characters
// the code page lacks become "?"); kUtf8: the input as well-formed UTF-8
// (malformed sequences become U+FFFD); kRaw: the input itself.
std::string SymbolBytes(std::string_view input, InputEncoding encoding);

}  // namespace kestrune
