#include "SymbolBytes.h"

#include "TextCodec.h"

namespace kestrune {

std::string SymbolBytes(std::string_view input, InputEncoding encoding) {
  switch (encoding) {
    case InputEncoding::kAnsi:
      return ToAnsi936(FromUtf8(input));
    case InputEncoding::kUtf8:
      return ToUtf8(FromUtf8(input));
    case InputEncoding::kRaw:
      break;
  }
  return std::string(input);
}

}  // namespace kestrune
