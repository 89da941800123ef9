// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The capacities of ISO/IEC 18004, typed in from its tables, and bit counts
// of one-mode streams worked out from the standard's segment layout, so that
// tests judge the encoder's version choice without asking the encoder.

#include <string>

namespace kestrune::testing {

// Data codewords of version 1..40 at level 1..4 (L, M, Q, H); ISO/IEC 18004,
// Table 7.
int StandardDataCodewords(int version, int level);

// Character-count bits of mode 'n' (numeric), 'a' (alphanumeric) or 'b'
// (byte) in version 1..40; ISO/IEC 18004, Table 3.
int CountBits(char mode, int version);

// Data bits (terminator excluded) of `count` characters all in one mode
// ('n', 'a' or 'b') for version 1..40, cut into as few segments as the count
// field allows.
int OneModeBits(char mode, int count, int version);

// The mode every byte of `text` can be carried in with the fewest bits: 'n'
// for digits only, 'a' for alphanumeric characters only, 'b' otherwise.
char NarrowestMode(const std::string& text);

// The smallest version 1..40 whose level's data capacity holds the one-mode
// stream of `text` (mode as NarrowestMode, or `mode` when given), 0 when none.
int SmallestOneModeVersion(const std::string& text, int level, char mode = 0);

}  // namespace kestrune::testing
