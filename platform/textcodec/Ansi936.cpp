// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-16 <-> code page 936 through glibc's iconv.  iconv stops at the first
// character the code page lacks (or, the other way, the first byte sequence
// it does not hold); that one is replaced and the conversion goes on right
// after it, so one bad character never costs the rest.

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>

#include "TextCodec.h"

namespace kestrune {
namespace {

// The units go to iconv as they lie in memory, so name the machine's order.
constexpr const char* kSourceCode =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr const char* kTargetCode = "CP936";

bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Units of the character at text[i]: 2 for a surrogate pair, else 1.
std::size_t CharLength(std::u16string_view text, std::size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (Ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Handle() const { return cd_; }

 private:
  iconv_t cd_;
};

// Opening a converter loads glibc's modules for both codes from disk, and
// closing the last one may unload them again; each thread keeps one open
// each way for its whole life, reset to the initial state before every use.
Iconv& Ready(Iconv& converter) {
  if (converter.Ok()) iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
  return converter;
}

Iconv& ToAnsiConverter() {
  thread_local Iconv converter(kTargetCode, kSourceCode);
  return Ready(converter);
}

Iconv& FromAnsiConverter() {
  thread_local Iconv converter(kSourceCode, kTargetCode);
  return Ready(converter);
}

// Without the code page's converter only ASCII is certain to be right.
std::string AsciiOnly(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    out.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
  }
  return out;
}

}  // namespace

std::string ToAnsi936(std::u16string_view text) {
  if (text.empty()) return {};
  Iconv& converter = ToAnsiConverter();
  if (!converter.Ok()) return AsciiOnly(text);

  // Two bytes per UTF-16 unit is the most code page 936 needs; a "?" takes one.
  std::string out(text.size() * 2 + 16, '\0');
  std::size_t written = 0;
  const char* const base = reinterpret_cast<const char*>(text.data());
  char* in = const_cast<char*>(base);
  std::size_t inLeft = text.size() * sizeof(char16_t);

  while (inLeft > 0) {
    char* outPtr = out.data() + written;
    std::size_t outLeft = out.size() - written;
    const std::size_t result = iconv(converter.Handle(), &in, &inLeft, &outPtr, &outLeft);
    written = static_cast<std::size_t>(outPtr - out.data());
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG && outLeft < 16) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ (a character the code page lacks, a lone surrogate), EINVAL (a
    // high surrogate at the very end) or anything unexpected: the character
    // at `in` becomes "?" and is skipped, so every round makes progress.
    const std::size_t unit = static_cast<std::size_t>(in - base) / sizeof(char16_t);
    const std::size_t skip = CharLength(text, unit) * sizeof(char16_t);
    if (written == out.size()) out.resize(out.size() * 2);
    out[written++] = '?';
    in += skip;
    inLeft = inLeft > skip ? inLeft - skip : 0;
  }
  out.resize(written);
  return out;
}

std::u16string FromAnsi936(std::string_view bytes) {
  std::u16string out;
  if (bytes.empty()) return out;
  Iconv& converter = FromAnsiConverter();
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // A lead byte takes the next byte as its trail: one character of two
    // bytes, or, if the code page holds no such pair, one U+FFFD for the
    // lead alone so the trail is read afresh.
    char16_t unit[2] = {};
    char* in = const_cast<char*>(bytes.data() + i);
    std::size_t inLeft = std::min<std::size_t>(2, bytes.size() - i);
    char* outPtr = reinterpret_cast<char*>(unit);
    std::size_t outLeft = sizeof unit;
    const bool ok =
        converter.Ok() && b != 0x80 && b != 0xFF &&
        iconv(converter.Handle(), &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    const std::size_t used = ok ? static_cast<std::size_t>(in - (bytes.data() + i)) : 1;
    if (ok && used > 0) {
      out.append(unit, (sizeof unit - outLeft) / sizeof(char16_t));
      i += used;
    } else {
      if (converter.Ok()) iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
      // "€" is the one single byte above 0x7F the Windows code page holds.
      out.push_back(b == 0x80 ? u'\u20AC' : u'\uFFFD');
      ++i;
    }
  }
  return out;
}

}  // namespace kestrune
