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

// The length of the well-formed UTF-8 sequence at text[at], or 0 when a
// maximal ill-formed subsequence begins there (Unicode 3.9, Table 3-7).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// Where the first input that the conversion replaced begins: an ill-formed
// sequence, or (to code page 936) a character the code page lacks.  Only
// looked for once something was replaced, one character at a time.
std::size_t FirstReplaced(std::string_view input, InputEncoding encoding) {
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t length = SequenceLength(input, at);
    if (length == 0) return at;
    if (encoding == InputEncoding::kAnsi && length > 1 &&
        ToAnsi936(FromUtf8(input.substr(at, length))) == "?") {
      return at;
    }
    at += length;
  }
  return std::string_view::npos;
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
    if (result.Replaced()) result.firstReplaced = FirstReplaced(input, encoding);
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
  if (result.Replaced()) result.firstReplaced = FirstReplaced(input, encoding);
  return result;
}

std::string ReplacementNotice(const SymbolBytes& converted, InputEncoding encoding, bool lossy) {
  const std::size_t invalid = converted.invalidSequences;
  const std::size_t unmapped = converted.unmappedCharacters;
  if (invalid == 0 && unmapped == 0) return {};
  std::string what;
  if (invalid > 0) what = Counted(invalid, "invalid UTF-8 sequence", "invalid UTF-8 sequences");
  if (unmapped > 0) {
    if (!what.empty()) what += " and ";
    what += Counted(unmapped, "character", "characters") + " code page 936 cannot hold";
  }
  const char* by = encoding == InputEncoding::kUtf8 ? "U+FFFD" : "\"?\"";
  if (lossy) return "replaced " + what + " by " + by;
  const std::string target = encoding == InputEncoding::kUtf8 ? "UTF-8" : "code page 936";
  return "the conversion to " + target + " would replace " + what + ", the first at byte " +
         std::to_string(converted.firstReplaced + 1) + " (--lossy replaces them by " + by + ")";
}

}  // namespace kestrune
