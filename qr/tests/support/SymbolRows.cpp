// SPDX-License-Identifier: GPL-3.0-or-later
#include "SymbolRows.h"

namespace kestrune::testing {

SymbolRows RowsOf(const clsQRCode::Symbol& symbol) {
  const int n = symbol.Side();
  SymbolRows rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), ' '));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (symbol.Module(x, y) != 0) rows[y][x] = 'X';
    }
  }
  return rows;
}

std::string RowsDifference(const SymbolRows& ours, const SymbolRows& expected) {
  if (ours.size() != expected.size()) {
    return "side " + std::to_string(ours.size()) + " instead of " + std::to_string(expected.size());
  }
  int differing = 0;
  std::string first;
  for (std::size_t y = 0; y < ours.size(); ++y) {
    for (std::size_t x = 0; x < ours[y].size() && x < expected[y].size(); ++x) {
      if (ours[y][x] == expected[y][x]) continue;
      if (differing++ == 0) {
        first = "module (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                (ours[y][x] == 'X' ? "dark" : "light");
      }
    }
  }
  if (differing == 0) return "";
  return first + "; " + std::to_string(differing) + " modules differ";
}

}  // namespace kestrune::testing
