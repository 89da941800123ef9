// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the encoder's machine-dependent shortcuts this build takes: the
// SSE2 scans and Reed-Solomon register of x86-64, and the word-at-a-time
// steps that read bytes as little-endian words.  Built with
// KESTRUNE_QR_PORTABLE (the CMake option of that name) it takes none of them
// on any machine, so that the plain code arm64, ppc64el and s390x run is
// built and tested on every machine too.

#include <bit>

#if defined(__SSE2__) && !defined(KESTRUNE_QR_PORTABLE)
#define KESTRUNE_QR_SSE2 1
#else
#define KESTRUNE_QR_SSE2 0
#endif

namespace kestrune {

#if defined(KESTRUNE_QR_PORTABLE)
inline constexpr bool kLittleEndianWords = false;
#else
inline constexpr bool kLittleEndianWords = std::endian::native == std::endian::little;
#endif

}  // namespace kestrune
