// SPDX-License-Identifier: GPL-3.0-or-later
#include "SymbolBytes.h"

#include <algorithm>

#include "TextCodec.h"

namespace kestrune {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
// U+FFFD in UTF-8.  EF can only open a sequence, so every occurrence of these
// three bytes in the input is a well-formed U+FFFD that decodes to itself.
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

std::size_t Occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

SymbolBytes ToSymbolBytes(std::string_view input, InputEncoding encoding) {
  SymbolBytes result;
  if (encoding == InputEncoding::kRaw) {
    result.bytes = std::string(input);
    return result;
  }
  const std::u16string text = FromUtf8(input);
  const auto replacements =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), kReplacement));
  result.invalidSequences = replacements - Occurrences(input, kReplacementUtf8);
  if (encoding == InputEncoding::kUtf8) {
    result.bytes = ToUtf8(text);
    return result;
  }
  result.bytes = ToAnsi936(text);
  // "?" is no trail byte of code page 936, so every "?" beyond those of the
  // text is a character that became one; U+FFFD is among them.
  const auto questionMarks =
      static_cast<std::size_t>(std::count(result.bytes.begin(), result.bytes.end(), '?'));
  const auto ownQuestionMarks =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), u'?'));
  const std::size_t replaced = questionMarks - ownQuestionMarks;
  result.unmappedCharacters =
      replaced > result.invalidSequences ? replaced - result.invalidSequences : 0;
  return result;
}

std::string ReplacementNotice(const SymbolBytes& converted, InputEncoding encoding) {
  const std::size_t invalid = converted.invalidSequences;
  const std::size_t unmapped = converted.unmappedCharacters;
  if (invalid == 0 && unmapped == 0) return {};
  std::string line = "kestrune-qr: replaced ";
  if (encoding == InputEncoding::kUtf8) {
    line += Counted(invalid, "invalid UTF-8 sequence", "invalid UTF-8 sequences") + " by U+FFFD";
  } else {
    std::string parts;
    if (invalid > 0) parts = Counted(invalid, "invalid UTF-8 sequence", "invalid UTF-8 sequences");
    if (unmapped > 0) {
      if (!parts.empty()) parts += " and ";
      parts += Counted(unmapped, "character", "characters") + " code page 936 cannot hold";
    }
    line += parts + " by \"?\"";
  }
  return line + "\n";
}

}  // namespace kestrune
