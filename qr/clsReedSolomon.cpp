// SPDX-License-Identifier: GPL-3.0-or-later
#include "clsReedSolomon.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "FastPaths.h"

#if KESTRUNE_QR_SSE2
#include <emmintrin.h>
#endif

namespace kestrune {

namespace {

// The EC lengths of QR symbols (ISO/IEC 18004, Table 9): the lengths that
// get a product table, at the same index in tables_.
constexpr std::int32_t kQrEcLengths[] = {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30};

std::int32_t TableIndex(std::int32_t e) {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(kQrEcLengths)); ++i) {
    if (kQrEcLengths[i] == e) return i;
  }
  return -1;
}

// Words of eight bytes in a table row for e bytes: as few as hold them, or
// where 16-byte registers do the division, whole registers.
std::int32_t TableWords(std::int32_t e) {
#if KESTRUNE_QR_SSE2
  return e <= 16 ? 2 : 4;
#else
  return (e + 7) / 8;
#endif
}

// The division as a shift register of e bytes kept in W words: byte j is the
// remainder's coefficient of x^(e-1-j), so the feedback of a data codeword is
// it XOR byte 0, and each step moves every byte one place down (byte 0 drops
// out, being the coefficient the generator's leading 1 cancels) and XORs in
// the feedback's row.  A few shifts and XORs of whole words per data
// codeword, with the register held in registers, in place of e products.
// block[e .. e+k-1] holds the data; the remainder goes to block[0 .. e-1].
template <std::int32_t W>
void DivideByTable(std::int32_t* block, std::int32_t k, std::int32_t e, const std::uint64_t* rows) {
  std::uint64_t r[W] = {};
  for (std::int32_t i = e + k - 1; i >= e; --i) {
    const std::uint64_t feedback = (r[0] ^ static_cast<std::uint64_t>(block[i])) & 0xFF;
    const std::uint64_t* const row = rows + feedback * W;
    for (std::int32_t w = 0; w + 1 < W; ++w) r[w] = ((r[w] >> 8) | (r[w + 1] << 56)) ^ row[w];
    r[W - 1] = (r[W - 1] >> 8) ^ row[W - 1];
  }
  // Word by word, low byte first: byte b is block[e-1-b].
  for (std::int32_t w = 0, b = 0; w < W; ++w) {
    std::uint64_t word = r[w];
    for (const std::int32_t end = std::min(e, b + 8); b < end; ++b, word >>= 8) {
      block[e - 1 - b] = static_cast<std::int32_t>(word & 0xFF);
    }
  }
}

#if KESTRUNE_QR_SSE2
// DivideBySse for bytes in the order they are sent, the remainder's bytes
// to ec[0 .. e-1] in the same order, for Lanes blocks of `count` data bytes
// one after another in data (their remainders one after another in ec) at
// once: each block's division waits on its own register alone, so the
// lanes' steps overlap.
template <int Lanes, bool Two>
void DivideBytesBySse(const std::uint8_t* data, std::int32_t count, std::int32_t e,
                      const std::uint64_t* rows, std::uint8_t* ec) {
  __m128i lo[Lanes];
  __m128i hi[Lanes];
  for (int l = 0; l < Lanes; ++l) lo[l] = hi[l] = _mm_setzero_si128();
  const auto* const table = reinterpret_cast<const __m128i*>(rows);
  for (std::int32_t i = 0; i < count; ++i) {
    for (int l = 0; l < Lanes; ++l) {
      const std::int32_t feedback = (_mm_cvtsi128_si32(lo[l]) ^ data[l * count + i]) & 0xFF;
      if constexpr (Two) {
        const __m128i* const row = table + 2 * feedback;
        lo[l] = _mm_xor_si128(_mm_or_si128(_mm_srli_si128(lo[l], 1), _mm_slli_si128(hi[l], 15)),
                              _mm_loadu_si128(row));
        hi[l] = _mm_xor_si128(_mm_srli_si128(hi[l], 1), _mm_loadu_si128(row + 1));
      } else {
        lo[l] = _mm_xor_si128(_mm_srli_si128(lo[l], 1), _mm_loadu_si128(table + feedback));
      }
    }
  }
  for (int l = 0; l < Lanes; ++l) {
    alignas(16) std::uint8_t bytes[32];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), lo[l]);
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes + 16), hi[l]);
    std::memcpy(ec + l * e, bytes, static_cast<std::size_t>(e));
  }
}

template <bool Two>
void DivideBlocksBySse(const std::uint8_t* data, std::int32_t blocks, std::int32_t count,
                       std::int32_t e, const std::uint64_t* rows, std::uint8_t* ec) {
  for (; blocks >= 4; blocks -= 4, data += 4 * count, ec += 4 * e) {
    DivideBytesBySse<4, Two>(data, count, e, rows, ec);
  }
  for (; blocks > 0; --blocks, data += count, ec += e) {
    DivideBytesBySse<1, Two>(data, count, e, rows, ec);
  }
}

// The same register in one or two 16-byte registers (Two: e of 17..32):
// the move of every byte one place down is a byte shift, carried across
// the two halves.
template <bool Two>
void DivideBySse(std::int32_t* block, std::int32_t k, std::int32_t e, const std::uint64_t* rows) {
  __m128i lo = _mm_setzero_si128();
  __m128i hi = _mm_setzero_si128();
  const auto* const table = reinterpret_cast<const __m128i*>(rows);
  for (std::int32_t i = e + k - 1; i >= e; --i) {
    const std::int32_t feedback = (_mm_cvtsi128_si32(lo) ^ block[i]) & 0xFF;
    if constexpr (Two) {
      const __m128i* const row = table + 2 * feedback;
      lo = _mm_xor_si128(_mm_or_si128(_mm_srli_si128(lo, 1), _mm_slli_si128(hi, 15)),
                         _mm_loadu_si128(row));
      hi = _mm_xor_si128(_mm_srli_si128(hi, 1), _mm_loadu_si128(row + 1));
    } else {
      lo = _mm_xor_si128(_mm_srli_si128(lo, 1), _mm_loadu_si128(table + feedback));
    }
  }
  alignas(16) std::uint8_t bytes[32];
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes), lo);
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes + 16), hi);
  for (std::int32_t b = 0; b < e; ++b) block[e - 1 - b] = bytes[b];
}
#endif

}  // namespace

bool clsReedSolomon::Setup(std::int32_t k, std::int32_t e,
                           std::shared_ptr<const clsFiniteField> field, std::int32_t c,
                           std::int32_t d) {
  if (k + e > kMaxLength || k <= 0 || e <= 0 || d < 0) return false;
  if (field) field_ = std::move(field);
  if (!field_) return false;
  if (c == 0) c = primitive_;
  if (c == 0) c = field_->PrimitiveElement();
  if (c == 0) return false;

  // Entries above the old length are 0 already: clear only up to it.
  const std::int32_t used = ecLength_ > e ? ecLength_ : e;
  const bool same = e == ecLength_ && c == primitive_ && d == firstRoot_ && built_ &&
                    built_->field == field_.get() && built_->size == field_->Size() &&
                    built_->polynomial == field_->Polynomial() &&
                    built_->primitive == field_->PrimitiveElement();
  dataLength_ = k;
  ecLength_ = e;
  primitive_ = c;
  firstRoot_ = d;
  // The generator depends only on e, c, d and the field: an encoder sets up
  // every symbol, mostly with the generator it has.
  if (same) return true;
  const clsFiniteField& f = *field_;
  built_ = BuiltFor{field_.get(), f.Size(), f.Polynomial(), f.PrimitiveElement()};

  // r = c^d by square-and-multiply.
  std::int32_t r = (d & 1) ? c : 1;
  std::int32_t s = c;
  for (std::int32_t rest = d & ~1, bit = 1; rest != 0;) {
    bit <<= 1;
    s = f.Multiply(s, s);
    if (rest & bit) {
      r = f.Multiply(r, s);
      rest &= ~bit;
    }
  }

  // g(x) = (x - c^d)(x - c^(d+1)) ... (x - c^(d+e-1)), one factor at a time.
  std::int32_t m = f.Negate(r);
  std::fill(generator_.begin(), generator_.begin() + used + 1, 0);
  generator_[0] = m;
  generator_[1] = 1;
  for (std::int32_t i = 2; i <= e; ++i) {
    m = f.Multiply(m, c);
    generator_[i] = 1;
    for (std::int32_t j = i - 1; j >= 1; --j) {
      generator_[j] = f.Add(generator_[j - 1], f.Multiply(generator_[j], m));
    }
    generator_[0] = f.Multiply(generator_[0], m);
  }

  // The product table for this generator: kept when it was built for the
  // same field, element and first root, else built from the field's
  // Multiply, once per generator and not once per product.
  activeTable_ = -1;
  const std::int32_t index = f.IsBinary() && f.Size() == 256 ? TableIndex(e) : -1;
  if (index < 0) return true;
  ProductTable& table = tables_[static_cast<std::size_t>(index)];
  const bool tableFits =
      table.field && table.field->field == built_->field && table.field->size == built_->size &&
      table.field->polynomial == built_->polynomial &&
      table.field->primitive == built_->primitive && table.primitive == c && table.firstRoot == d;
  if (!tableFits) {
    const std::int32_t words = TableWords(e);
    table.rows.assign(static_cast<std::size_t>(256 * words), 0);
    for (std::int32_t feedback = 1; feedback < 256; ++feedback) {
      std::uint64_t* const row = &table.rows[static_cast<std::size_t>(feedback * words)];
      for (std::int32_t j = 0; j < e; ++j) {
        const auto product =
            static_cast<std::uint64_t>(f.Multiply(feedback, generator_[e - 1 - j]));
        row[j / 8] |= product << (8 * (j % 8));
      }
    }
    table.field = built_;
    table.primitive = c;
    table.firstRoot = d;
  }
  activeTable_ = index;
  return true;
}

void clsReedSolomon::EncodeBytes(const std::uint8_t* data, std::int32_t count,
                                 std::uint8_t* ec) const {
  EncodeBlocks(data, 1, count, ec);
}

void clsReedSolomon::EncodeBlocks(const std::uint8_t* data, std::int32_t blocks, std::int32_t count,
                                  std::uint8_t* ec) const {
  const std::int32_t k = dataLength_;
  const std::int32_t e = ecLength_;
  if (k <= 0 || e <= 0 || !field_ || count > k || blocks <= 0) return;
#if KESTRUNE_QR_SSE2
  if (activeTable_ >= 0) {
    const std::uint64_t* const rows = tables_[static_cast<std::size_t>(activeTable_)].rows.data();
    if (TableWords(e) == 2) {
      DivideBlocksBySse<false>(data, blocks, count, e, rows, ec);
    } else {
      DivideBlocksBySse<true>(data, blocks, count, e, rows, ec);
    }
    return;
  }
#endif
  // Elsewhere through the block of coefficients.
  std::array<std::int32_t, kMaxLength> block;
  for (std::int32_t b = 0; b < blocks; ++b, data += count, ec += e) {
    for (std::int32_t j = 0; j < k - count; ++j) {
      block[static_cast<std::size_t>(e + k - 1 - j)] = 0;
    }
    for (std::int32_t j = 0; j < count; ++j) {
      block[static_cast<std::size_t>(e + count - 1 - j)] = data[j];
    }
    EncodeBlock(block.data());
    for (std::int32_t j = 0; j < e; ++j) {
      ec[j] = static_cast<std::uint8_t>(block[static_cast<std::size_t>(e - 1 - j)]);
    }
  }
}

void clsReedSolomon::EncodeBlock(std::int32_t* block) const {
  const std::int32_t k = dataLength_;
  const std::int32_t e = ecLength_;
  if (k <= 0 || e <= 0 || !field_) return;
  if (activeTable_ >= 0) {
    const std::uint64_t* const rows = tables_[static_cast<std::size_t>(activeTable_)].rows.data();
#if KESTRUNE_QR_SSE2
    if (TableWords(e) == 2) {
      DivideBySse<false>(block, k, e, rows);
    } else {
      DivideBySse<true>(block, k, e, rows);
    }
    return;
#endif
    switch (TableWords(e)) {
      case 1:
        DivideByTable<1>(block, k, e, rows);
        return;
      case 2:
        DivideByTable<2>(block, k, e, rows);
        return;
      case 3:
        DivideByTable<3>(block, k, e, rows);
        return;
      default:
        DivideByTable<4>(block, k, e, rows);
        return;
    }
  }
  // Any other field or EC length: the plain long division.
  const clsFiniteField& f = *field_;

  // Long division of D(x) * x^e by the monic generator; the remainder is
  // left in work[0 .. e-1].  Only work[0 .. e+k-1] is ever read, so only the
  // e entries below the data are cleared.
  std::array<std::int32_t, kMaxLength> work;
  std::fill(work.begin(), work.begin() + e, 0);
  std::copy(block + e, block + e + k, work.begin() + e);
  for (std::int32_t i = k - 1; i >= 0; --i) {
    const std::int32_t factor = work[e + i];
    for (std::int32_t j = 0; j < e; ++j) {
      work[i + j] = f.Subtract(work[i + j], f.Multiply(factor, generator_[j]));
    }
  }
  for (std::int32_t j = 0; j < e; ++j) block[j] = f.Negate(work[j]);
}

}  // namespace kestrune
