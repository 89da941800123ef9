// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text conversions for the parts of the program that hand text to the QR
// encoder or to the outside: UTF-16 (the unit of every string in the windows)
// to the ANSI code page 936 (GBK) and to UTF-8, and UTF-8 back to UTF-16.
//
// None of them throws for any input or loops: malformed input becomes a
// replacement character, never lost text around it.

#include <string>
#include <string_view>

namespace kestrune {

// UTF-16 -> code page 936 (GBK, as the Chinese Windows ANSI code page holds
// it, "€" at 0x80 included).  Every character the code page lacks becomes one
// "?": a surrogate pair is one character, a lone surrogate is one character
// the code page lacks.  Characters around a bad one convert as usual.
std::string ToAnsi936(std::u16string_view text);

// Code page 936 -> UTF-16.  ASCII bytes stand for themselves; a lead byte
// with a trail the code page holds is one character; every other byte (a
// lead without a valid trail, 0xFF) becomes one U+FFFD and decoding goes on
// with the next byte.  0x80 is "€", as in ToAnsi936.
std::u16string FromAnsi936(std::string_view bytes);

// UTF-16 -> UTF-8.  A lone surrogate becomes U+FFFD (EF BF BD).
std::string ToUtf8(std::u16string_view text);

// UTF-8 -> UTF-16.  Each maximal ill-formed subsequence (a stray continuation
// byte, a truncated sequence, an overlong form, an encoded surrogate, a value
// above U+10FFFF, the bytes C0, C1, F5..FF) becomes one U+FFFD, as the
// Unicode Standard (3.9, "U+FFFD Substitution of Maximal Subparts")
// recommends; decoding goes on with the next byte.
std::u16string FromUtf8(std::string_view text);

}  // namespace kestrune
