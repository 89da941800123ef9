// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Symbols as rows of characters, to compare two of them module for module
// and to write golden symbols down in a test.

#include <string>
#include <vector>

#include "clsQRCode.h"

namespace kestrune::testing {

// A symbol as rows of characters, 'X' dark and ' ' light, top row first.
using SymbolRows = std::vector<std::string>;

// Our finished symbol as rows.
SymbolRows RowsOf(const clsQRCode::Symbol& symbol);

// "" when the rows are equal, else where they first differ and how many
// modules differ.
std::string RowsDifference(const SymbolRows& ours, const SymbolRows& expected);

}  // namespace kestrune::testing
