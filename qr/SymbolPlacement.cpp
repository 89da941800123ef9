// SPDX-License-Identifier: GPL-3.0-or-later
// Codeword placement (ISO/IEC 18004, 7.7.3): each version's layout, made
// once, and the symbol built from it.

#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "BitBuffer.h"
#include "FastPaths.h"
#include "SymbolGrid.h"
#include "SymbolMatrix.h"

namespace kestrune {

using namespace symbol;

namespace {

// Where codewords' eight modules lie.  Most fill two columns of four rows,
// and a column pair holds a run of them one after another: `at` is then the
// left-hand module of the first row of the run's first codeword, `step` the
// distance to the next row (minus the stride upwards, plus it downwards),
// and each codeword goes in as four pairs of neighbouring modules, the next
// codeword four rows on.  Where function patterns break a codeword's block
// (or a column pair turns inside it) step is 0 and its modules are taken one
// by one from the walk.
struct CodewordRun {
  std::uint16_t at;
  std::int16_t step;
  std::uint16_t first;  // the run's first codeword
  std::uint16_t count;  // codewords in it
};

// What BuildSymbol needs of one version, in the frame of the picture (side
// n + 8, the symbol at 4, 4): the function patterns merged (0 light, 1
// dark), with mask 0's pattern on the free modules and the information
// areas and the margin light; the offsets of the free modules in it, in
// placement order; and the codewords' places as runs.
struct Layout {
  std::vector<std::uint8_t> base;
  std::vector<std::uint16_t> walk;
  std::vector<CodewordRun> runs;
};

// A codeword's eight bits as four pairs of modules, the pair of its bits 2k
// and 2k+1 in bits 16k..16k+15: as the two bytes of a little-endian 16-bit
// word, bit 2k+1 (the left-hand module) first and bit 2k (the right-hand
// one, placed first) second.
constexpr std::array<std::uint64_t, 256> MakePairTable() {
  std::array<std::uint64_t, 256> table{};
  for (int cw = 0; cw < 256; ++cw) {
    std::uint64_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const std::uint64_t right = (cw >> (7 - 2 * k)) & 1;
      const std::uint64_t left = (cw >> (6 - 2 * k)) & 1;
      v |= (left | right << 8) << (16 * k);
    }
    table[static_cast<std::size_t>(cw)] = v;
  }
  return table;
}
constexpr std::array<std::uint64_t, 256> kPairs = MakePairTable();

// XORs the low 16 bits of pair into the two modules at q.
inline void XorPair(std::uint8_t* q, std::uint64_t pair) {
  std::uint16_t two;
  std::memcpy(&two, q, 2);
  two ^= static_cast<std::uint16_t>(pair);
  std::memcpy(q, &two, 2);
}

Layout MakeLayout(std::int32_t version) {
  const std::int32_t n = SymbolMatrix::SymbolSize(version);
  const std::int32_t stride = n + 3;
  std::vector<std::uint8_t> function(static_cast<std::size_t>(stride) * stride, kFree);
  SymbolMatrix::DrawFunctionPatterns(function.data(), version);

  Layout layout;
  // The function patterns merged (light 0, dark 1), the free modules holding
  // mask 0's pattern; the extra columns and rows 0.
  layout.base.assign(function.size(), 0);
  for (std::int32_t y = 0; y < n; ++y) {
    for (std::int32_t x = 0; x < n; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * stride + x;
      layout.base[at] = function[at] == kFree ? MaskHolds(0, y, x) : function[at] & 1;
    }
  }
  // The placement order of ISO/IEC 18004 7.7.3: column pairs from the right,
  // column 6 (the vertical timing pattern) skipped, upwards and downwards in
  // turn, the right-hand module of a row first, function modules passed over.
  layout.walk.reserve(static_cast<std::size_t>(SymbolMatrix::DataModuleCount(version)));
  bool upwards = true;
  for (std::int32_t right = n - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    for (std::int32_t step = 0; step < n; ++step) {
      const std::int32_t y = upwards ? n - 1 - step : step;
      for (std::int32_t x = right; x >= right - 1; --x) {
        const std::int32_t at = y * stride + x;
        if (function[at] == kFree) layout.walk.push_back(static_cast<std::uint16_t>(at));
      }
    }
    upwards = !upwards;
  }
  // Everything moved into the picture's frame: side n + 8, the symbol 4
  // modules in from every edge, the margin light.
  const std::int32_t frame = n + 8;
  std::vector<std::uint8_t> framed(static_cast<std::size_t>(frame) * frame, 0);
  for (std::int32_t y = 0; y < n; ++y) {
    std::memcpy(&framed[static_cast<std::size_t>(y + 4) * frame + 4],
                &layout.base[static_cast<std::size_t>(y) * stride], static_cast<std::size_t>(n));
  }
  layout.base = std::move(framed);
  for (std::uint16_t& at : layout.walk) {
    at = static_cast<std::uint16_t>((at / stride + 4) * frame + at % stride + 4);
  }
  const std::size_t total = layout.walk.size() / 8;
  for (std::size_t p = 0; p < total; ++p) {
    const std::uint16_t* w = &layout.walk[8 * p];
    const std::int32_t step = w[2] - w[0];
    bool pairs = step == frame || step == -frame;
    for (std::int32_t k = 0; k < 4 && pairs; ++k) {
      pairs = w[2 * k] == w[0] + k * step && w[2 * k + 1] == w[0] + k * step - 1;
    }
    const auto first = static_cast<std::uint16_t>(p);
    if (!pairs) {
      layout.runs.push_back({0, 0, first, 1});
      continue;
    }
    CodewordRun* last = layout.runs.empty() ? nullptr : &layout.runs.back();
    if (last != nullptr && last->step == step && last->at + 4 * step * last->count == w[1]) {
      ++last->count;
    } else {
      layout.runs.push_back({w[1], static_cast<std::int16_t>(step), first, 1});
    }
  }
  return layout;
}

// The layout of version V, made on its first use (the compiler makes that
// safe across threads) and never changed afterwards.  Made one by one and
// not all at once: the forty take about 2.5 ms, more than ten thousand
// encodings of a short text, and a program that encodes a few texts (the
// command-line tool, once per run) needs only their versions.
template <std::int32_t V>
const Layout& LayoutFor() {
  static const Layout layout = MakeLayout(V);
  return layout;
}

template <std::size_t... V>
constexpr std::array<const Layout& (*)(), sizeof...(V)> MakeLayoutTable(std::index_sequence<V...>) {
  return {&LayoutFor<static_cast<std::int32_t>(V)>...};
}

// Index 0 is never asked for.
constexpr auto kLayouts = MakeLayoutTable(std::make_index_sequence<41>());

const Layout& LayoutOf(std::int32_t version) {
  return kLayouts[static_cast<std::size_t>(version)]();
}

}  // namespace

std::int32_t SymbolMatrix::BuildPicture(std::vector<std::uint8_t>& pixels, std::int32_t version,
                                        std::int32_t ecLevel, const std::uint8_t* codewords,
                                        std::int32_t mask) {
  if (mask < 0 || mask > 7) mask = 0;
  if (codewords == nullptr || version < 1 || version > 40) return mask;
  const Layout& layout = LayoutOf(version);
  const std::int32_t n = SymbolSize(version);
  const std::int32_t frame = n + 8;
  const std::int32_t total = DataModuleCount(version) / 8;

  pixels.assign(layout.base.begin(), layout.base.end());
  std::uint8_t* const matrix = pixels.data();
  const std::uint16_t* walk = layout.walk.data();
  if (mask == 0 && kLittleEndianWords) {
    // The free modules hold mask 0's pattern already: each codeword's bits
    // are XORed in, two neighbouring modules at a time where it fills two
    // columns of four rows, and the remainder modules keep the pattern alone.
    for (const CodewordRun& run : layout.runs) {
      const std::uint8_t* cw = codewords + run.first;
      if (run.step == 0) {
        const std::uint8_t* const bits = bitbuffer_detail::kSpread[*cw].bits;
        const std::uint16_t* const at = walk + 8 * run.first;
        for (std::int32_t b = 0; b < 8; ++b) matrix[at[b]] ^= bits[b];
        continue;
      }
      const std::ptrdiff_t s1 = run.step, s2 = 2 * s1, s3 = 3 * s1, next = 4 * s1;
      std::uint8_t* q = matrix + run.at;
      for (const std::uint8_t* const end = cw + run.count; cw != end; ++cw, q += next) {
        const std::uint64_t pairs = kPairs[*cw];
        XorPair(q, pairs);
        XorPair(q + s1, pairs >> 16);
        XorPair(q + s2, pairs >> 32);
        XorPair(q + s3, pairs >> 48);
      }
    }
  } else if (mask == 0) {
    for (std::int32_t p = 0; p < total; ++p, walk += 8) {
      const std::uint8_t* const bits = bitbuffer_detail::kSpread[codewords[p]].bits;
      for (std::int32_t b = 0; b < 8; ++b) matrix[walk[b]] ^= bits[b];
    }
  } else {
    const auto modules = static_cast<std::int32_t>(layout.walk.size());
    for (std::int32_t k = 0; k < modules; ++k) {
      const std::int32_t at = walk[k];
      const std::int32_t y = at / frame - 4;
      const std::int32_t x = at % frame - 4;
      const std::uint8_t bit = k < 8 * total ? (codewords[k / 8] >> (7 - k % 8)) & 1 : 0;
      matrix[at] = bit ^ static_cast<std::uint8_t>(MaskHolds(mask, y, x));
    }
  }
  const Grid symbol{matrix + 4 * frame + 4, frame};
  if (version >= 7) WriteVersionInfo(symbol, version);
  WriteFormatInfoInto(symbol, n, ecLevel, mask);
  return mask;
}

std::int32_t SymbolMatrix::BuildSymbol(std::uint8_t* matrix, std::int32_t version,
                                       std::int32_t ecLevel, const std::uint8_t* codewords,
                                       std::int32_t mask) {
  if (mask < 0 || mask > 7) mask = 0;
  if (matrix == nullptr || codewords == nullptr || version < 1 || version > 40) return mask;
  std::vector<std::uint8_t> pixels;
  BuildPicture(pixels, version, ecLevel, codewords, mask);
  // The symbol and the 3 light columns and rows after it, out of the frame.
  const std::int32_t n = SymbolSize(version);
  const std::int32_t frame = n + 8;
  for (std::int32_t y = 0; y < n + 3; ++y) {
    std::memcpy(matrix + static_cast<std::size_t>(y) * (n + 3),
                &pixels[static_cast<std::size_t>(y + 4) * frame + 4],
                static_cast<std::size_t>(n + 3));
  }
  return mask;
}

}  // namespace kestrune
