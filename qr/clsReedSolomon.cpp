// SPDX-License-Identifier: GPL-3.0-or-later
#include "clsReedSolomon.h"

#include <algorithm>

namespace kestrune {

namespace {

// The division for a binary field with e = E known when compiling, four
// rows at a time: the top products of the upper rows complete the factors
// of the lower ones, and then each element takes all four rows' products in
// one update, so every generator coefficient is read once for four products
// and every element once for four subtractions.  Every product is still the
// field's Multiply.  work[E .. E+k-1] holds the data; the remainder is left
// in work[0 .. E-1].
template <std::int32_t E>
void DivideBinary(std::int32_t* work, std::int32_t k, const std::int32_t* generator,
                  const clsFiniteField& f) {
  // A local copy, so that the compiler knows the stores to work leave it
  // alone, with three zero coefficients below g[0]: a product with 0 is 0,
  // so the rows that end below an element need no test.
  std::int32_t gz[E + 3] = {0, 0, 0};
  for (std::int32_t j = 0; j < E; ++j) gz[j + 3] = generator[j];
  std::int32_t i = k - 1;
  for (std::int32_t single = k % 4; single > 0; --single, --i) {
    // Single rows until the rest group into fours.
    const std::int32_t factor = work[E + i];
    std::int32_t* const w = &work[i];
#pragma GCC unroll 32
    for (std::int32_t j = E - 1; j >= 0; --j) w[j] ^= f.Multiply(factor, gz[j + 3]);
  }
  for (; i >= 3; i -= 4) {
    // Rows i (factor f0) down to i-3 (f3); w[E .. E+3] are their factors,
    // read nowhere else, so they are not stored.
    std::int32_t* const w = &work[i - 3];
    const std::int32_t f0 = w[E + 3];
    const std::int32_t f1 = w[E + 2] ^ f.Multiply(f0, gz[E + 2]);
    const std::int32_t f2 = w[E + 1] ^ f.Multiply(f0, gz[E + 1]) ^ f.Multiply(f1, gz[E + 2]);
    const std::int32_t f3 =
        w[E] ^ f.Multiply(f0, gz[E]) ^ f.Multiply(f1, gz[E + 1]) ^ f.Multiply(f2, gz[E + 2]);
#pragma GCC unroll 32
    for (std::int32_t t = E - 1; t >= 0; --t) {
      w[t] ^= f.Multiply(f3, gz[t + 3]) ^ f.Multiply(f2, gz[t + 2]) ^ f.Multiply(f1, gz[t + 1]) ^
              f.Multiply(f0, gz[t]);
    }
  }
}

// Runs the division with a row length known when compiling for the EC
// lengths QR symbols use (ISO/IEC 18004, Table 9); false for any other.
bool DivideBinaryFixed(std::int32_t* work, std::int32_t k, std::int32_t e, const std::int32_t* g,
                       const clsFiniteField& f) {
  switch (e) {
    case 7:
      DivideBinary<7>(work, k, g, f);
      return true;
    case 10:
      DivideBinary<10>(work, k, g, f);
      return true;
    case 13:
      DivideBinary<13>(work, k, g, f);
      return true;
    case 15:
      DivideBinary<15>(work, k, g, f);
      return true;
    case 16:
      DivideBinary<16>(work, k, g, f);
      return true;
    case 17:
      DivideBinary<17>(work, k, g, f);
      return true;
    case 18:
      DivideBinary<18>(work, k, g, f);
      return true;
    case 20:
      DivideBinary<20>(work, k, g, f);
      return true;
    case 22:
      DivideBinary<22>(work, k, g, f);
      return true;
    case 24:
      DivideBinary<24>(work, k, g, f);
      return true;
    case 26:
      DivideBinary<26>(work, k, g, f);
      return true;
    case 28:
      DivideBinary<28>(work, k, g, f);
      return true;
    case 30:
      DivideBinary<30>(work, k, g, f);
      return true;
    default:
      return false;
  }
}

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
  return true;
}

void clsReedSolomon::EncodeBlock(std::int32_t* block) const {
  const std::int32_t k = dataLength_;
  const std::int32_t e = ecLength_;
  if (k <= 0 || e <= 0 || !field_) return;
  const clsFiniteField& f = *field_;

  // Long division of D(x) * x^e by the monic generator; the remainder is
  // left in work[0 .. e-1].  Only work[0 .. e+k-1] is ever read, so only the
  // e entries below the data are cleared.
  std::array<std::int32_t, kMaxLength> work;
  std::fill(work.begin(), work.begin() + e, 0);
  std::copy(block + e, block + e + k, work.begin() + e);
  if (f.IsBinary() && DivideBinaryFixed(work.data(), k, e, generator_.data(), f)) {
    for (std::int32_t j = 0; j < e; ++j) block[j] = work[j];  // Negate is the identity
    return;
  }
  // Any other field or EC length: the plain long division.
  for (std::int32_t i = k - 1; i >= 0; --i) {
    const std::int32_t factor = work[e + i];
    for (std::int32_t j = 0; j < e; ++j) {
      work[i + j] = f.Subtract(work[i + j], f.Multiply(factor, generator_[j]));
    }
  }
  for (std::int32_t j = 0; j < e; ++j) block[j] = f.Negate(work[j]);
}

}  // namespace kestrune
