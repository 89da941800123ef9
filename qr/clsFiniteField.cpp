// SPDX-License-Identifier: GPL-3.0-or-later
#include "clsFiniteField.h"

#include <algorithm>
#include <cmath>

namespace kestrune {

namespace {
// Clearing the lowest set bit leaves 0 for 0 and 1 as well. Before Init, with size_ 0,
// InverseDirect and DivideDirect therefore return 0 instead of reaching a modulo by zero.
bool IsPowerOfTwo(std::int32_t q) {
  return (q & (q - 1)) == 0;
}
}  // namespace

std::int32_t clsFiniteField::FindPrimitiveElement() const {
  const std::int32_t q = size_;
  if (q < 2) return 0;
  // g is primitive when g^((q-1)/p) != 1 for every prime p dividing q-1.
  std::int32_t cofactors[8];
  // Eight slots are enough: 2*3*5*7*11*13 = 30030 already exceeds 16383, so q - 1 has at most five
  // distinct primes.
  int count = 0;
  std::int32_t m = q - 1;
  if (m % 2 == 0) {
    cofactors[count++] = (q - 1) / 2;
    while (m % 2 == 0) m /= 2;
  }
  auto limitOf = [](std::int32_t v) {
    // The margin of 2 keeps rounding from putting the limit below the true square root.
    return static_cast<std::int32_t>(std::lround(std::sqrt(static_cast<double>(v)) + 2.0));
  };
  std::int32_t limit = limitOf(m);
  for (std::int32_t p = 3; p <= limit; p += 2) {
    if (m % p == 0) {
      while (m % p == 0) m /= p;
      if (count < 8) cofactors[count++] = (q - 1) / p;
      limit = limitOf(m);
    }
  }
  // What remains above 1 is a single prime. For q = 256, 255 gives the cofactors 85 (p = 3) and 51
  // (p = 5), then the leftover 17 gives 15.
  if (m > 1 && count < 8) cofactors[count++] = (q - 1) / m;

  for (std::int32_t g = 2; g <= q - 1; ++g) {
    // Repeated squares g^(2^k), k = 0..13, cover every exponent below 16384.
    std::int32_t squares[14];
    squares[0] = g;
    for (int k = 1; k < 14; ++k) squares[k] = MultiplyDirect(squares[k - 1], squares[k - 1]);
    bool rejected = false;
    for (int c = 0; c < count && !rejected; ++c) {
      std::int32_t power = 1;
      std::int32_t bits = cofactors[c];
      for (int k = 0; bits != 0; ++k, bits >>= 1) {
        if (bits & 1) power = MultiplyDirect(power, squares[k]);
      }
      // A power of 1 means the order of g divides this cofactor, so g generates only part of the
      // group.
      rejected = power == 1;
    }
    if (!rejected) return g;
  }
  return 0;
}

bool clsFiniteField::Init(std::int32_t q, std::int32_t polynomial, std::int32_t primitive) {
  if (q <= 1 || q > kTableSize) return false;
  if (q == 2) {
    size_ = 2;
    polynomial_ = 2;
    primitive_ = 1;
    log_[0] = log_[1] = 0;
    antilog_[0] = antilog_[1] = 1;
    SetZeroLogarithm();
    return true;
  }
  const bool binary = IsPowerOfTwo(q);
  if (binary && polynomial == 0) return false;
  // Size and polynomial must be stored before the search below, since FindPrimitiveElement and
  // MultiplyDirect read them.
  size_ = q;
  polynomial_ = binary ? polynomial : q;
  if (primitive == 0) primitive = FindPrimitiveElement();
  primitive_ = primitive;

  const std::int32_t g = primitive;
  log_[0] = 0;
  log_[1] = 0;
  antilog_[0] = 1;
  // g^(q-1) = 1 closes the period; Inverse(1) reads exactly this entry.
  antilog_[q - 1] = 1;
  if (g >= 0 && g < kTableSize) log_[g] = 1;
  antilog_[1] = static_cast<std::int16_t>(g);
  std::int32_t x = g;
  for (std::int32_t i = 2; i <= q - 2; ++i) {
    x = binary ? MultiplyDirect(x, g)
               : static_cast<std::int32_t>((static_cast<std::int64_t>(x) * g) % q);
    // A caller-supplied g that is not primitive, or not even an element,
    // must not write outside the tables.
    if (x >= 0 && x < kTableSize) log_[x] = static_cast<std::int16_t>(i);
    antilog_[i] = static_cast<std::int16_t>(x);
  }
  // The second period: antilog[q - 1 + i] = g^i, so every sum of two
  // logarithms (at most 2q - 4) has its entry.
  for (std::int32_t i = 1; i <= q - 2; ++i) antilog_[q - 1 + i] = antilog_[i];
  // Runs last because it replaces the provisional log_[0], and its zeros start at 2q - 2, just
  // after the second period ends at 2q - 3.
  SetZeroLogarithm();
  return true;
}

std::int32_t clsFiniteField::MultiplyDirect(std::int32_t a, std::int32_t b) const {
  if (a == 0 || b == 0) return 0;
  const std::int32_t q = size_;
  if (q == 2) return 1;
  if (!IsPowerOfTwo(q)) return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b) % q);
  // Shift-and-add: walk the bits of b, doubling a (reduced) at each step.
  std::int32_t r = 0;
  std::int32_t e = 1;
  for (;;) {
    if (b & e) {
      b &= ~e;
      r ^= a;
    }
    if (b == 0) return r;
    e <<= 1;
    a <<= 1;
    // Subtracts the polynomial once a reaches degree m. With q = 256 and polynomial 285, doubling
    // 128 gives 256, which reduces to 29.
    if (a & q) a = (a ^ polynomial_) & (q - 1);
  }
}

std::int32_t clsFiniteField::Inverse(std::int32_t a) const {
  if (a == 0) return 0;
  // a = g^k has the inverse g^(q-1-k). In GF(256) with polynomial 285 and g = 2, Inverse(2) reads
  // antilog_[254] = 142.
  return antilog_[size_ - 1 - log_[a]];
}

// Each remainder stays congruent to its s times b modulo q, so when the remainder reaches 1, s0 is
// the inverse. For q = 7, b = 3, s0 ends as -2, which becomes 5, and 3 * 5 = 15 = 1 mod 7.
std::int32_t clsFiniteField::EuclidInverse(std::int32_t b) const {
  std::int64_t r0 = size_, r1 = b, s0 = 0, s1 = 1;
  while (r1 != 0) {
    const std::int64_t t = r0 / r1;
    const std::int64_t r2 = r0 - t * r1;
    r0 = r1;
    r1 = r2;
    const std::int64_t s2 = s0 - t * s1;
    s0 = s1;
    s1 = s2;
  }
  std::int64_t s = s0 % size_;
  if (s < 0) s += size_;
  return static_cast<std::int32_t>(s);
}

std::int32_t clsFiniteField::InverseDirect(std::int32_t a) const {
  if (a == 0) return 0;
  if (size_ == 2) return 1;
  // EuclidInverse works on integers, not polynomials, so it has no meaning for 2^m.
  if (IsPowerOfTwo(size_)) return 0;
  return EuclidInverse(a);
}

std::int32_t clsFiniteField::Divide(std::int32_t a, std::int32_t b) const {
  // Zero must leave here: its stored logarithm, 2q - 2, would spoil the difference.
  if (a == 0 || b == 0) return 0;
  std::int32_t d = log_[a] - log_[b];
  // Logarithms of nonzero elements lie in 0..q-2, so one added period suffices.
  if (d < 0) d += size_ - 1;
  return antilog_[d];
}

std::int32_t clsFiniteField::DivideDirect(std::int32_t a, std::int32_t b) const {
  if (a == 0 || b == 0) return 0;
  if (size_ == 2) return 1;
  if (IsPowerOfTwo(size_)) return 0;
  std::int64_t r = (static_cast<std::int64_t>(EuclidInverse(b)) * a) % size_;
  if (r < 0) r += size_;
  return static_cast<std::int32_t>(r);
}

void clsFiniteField::SetZeroLogarithm() {
  // Zero has no logarithm; Multiply reads log[0] as 2q - 2, whose sums with
  // every logarithm (up to 4q - 4) land on antilog entries that hold 0.
  const std::int32_t zero = 2 * size_ - 2;
  // At q = 16384 this is 32766, which still fits std::int16_t.
  log_[0] = static_cast<std::int16_t>(zero);
  std::fill(antilog_.begin() + zero, antilog_.begin() + 2 * zero + 1, std::int16_t{0});
}

std::int32_t clsFiniteField::Log(std::int32_t a) const {
  // Hides the 2q - 2 stored for zero.
  return a == 0 ? 0 : log_[a];
}

std::int32_t clsFiniteField::Exp(std::int32_t n) const {
  const std::int32_t order = size_ - 1;
  if (order <= 0) return 1;
  std::int32_t r = n % order;
  // The remainder takes the sign of n: for q = 256, Exp(-1) turns -1 into 254.
  if (r < 0) r += order;
  return antilog_[r];
}

}  // namespace kestrune
