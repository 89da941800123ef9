// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Arithmetic in GF(q) for q prime or a power of two, 2 <= q <= 16384.
// Multiply, Divide and Inverse go through log/antilog tables built once by
// Init; Add, Subtract and Negate are computed directly.  Elements passed to
// the arithmetic operations must lie in 0..q-1; nothing checks this.

#include <array>
#include <cstdint>

namespace kestrune {

class clsFiniteField {
 public:
  static constexpr std::int32_t kTableSize = 16384;

  // q, 0 until Init succeeds.
  std::int32_t Size() const { return size_; }
  // Reduction polynomial including the x^m bit (q = 2^m); q itself for a prime q.
  std::int32_t Polynomial() const { return polynomial_; }
  // The generator g of the multiplicative group.
  std::int32_t PrimitiveElement() const { return primitive_; }

  // Smallest primitive element of the current Size()/Polynomial(), 0 if none.
  std::int32_t FindPrimitiveElement() const;

  // Sets up GF(q).  primitive 0 searches one; a given one is used untested.
  // Returns false, leaving the object unchanged, for q <= 1, q > 16384, or a
  // power-of-two q with polynomial 0.  Any other q is taken to be prime.
  bool Init(std::int32_t q, std::int32_t polynomial, std::int32_t primitive);

  // True when q is a power of two (q = 0, before Init, counts too): then
  // Add and Subtract are XOR and Negate is the identity.
  bool IsBinary() const { return (size_ & (size_ - 1)) == 0; }

  // The four operations the Reed-Solomon inner loop runs are defined here,
  // inline, so that loop costs table reads and no calls.
  std::int32_t Add(std::int32_t a, std::int32_t b) const {
    if (IsBinary()) return a ^ b;
    const std::int32_t s = a + b;
    return s >= size_ ? s - size_ : s;
  }
  std::int32_t Negate(std::int32_t a) const {
    if (IsBinary() || a == 0) return a;
    return size_ - a;
  }
  std::int32_t Subtract(std::int32_t a, std::int32_t b) const {
    if (IsBinary()) return a ^ b;
    const std::int32_t d = a - b;
    return d < 0 ? d + size_ : d;
  }
  // a * b by the tables; 0 if either is 0.  Two table reads and an
  // addition: the antilog table holds g^i up to i = 2q - 4, so the sum of two
  // logarithms needs no reduction, and zero's logarithm is stored as 2q - 2,
  // whose sums all land on entries that hold 0, so zero needs no test.
  std::int32_t Multiply(std::int32_t a, std::int32_t b) const {
    return antilog_[static_cast<std::size_t>(static_cast<std::uint16_t>(log_[a])) +
                    static_cast<std::uint16_t>(log_[b])];
  }
  // a * b without the tables (shift-and-add for 2^m, modulo for a prime).
  std::int32_t MultiplyDirect(std::int32_t a, std::int32_t b) const;
  // a^-1 by the tables; 0 for a = 0.
  std::int32_t Inverse(std::int32_t a) const;
  // a^-1 by the extended Euclidean algorithm; prime q only (0 for 2^m > 2).
  std::int32_t InverseDirect(std::int32_t a) const;
  // a / b by the tables; 0 when a or b is 0 (division by zero raises nothing).
  std::int32_t Divide(std::int32_t a, std::int32_t b) const;
  // a / b by the extended Euclidean algorithm; prime q only (0 for 2^m > 2).
  std::int32_t DivideDirect(std::int32_t a, std::int32_t b) const;
  // The log table entry at a, 0 <= a <= 16383 (Log(0) = Log(1) = 0).
  std::int32_t Log(std::int32_t a) const;
  // g^n for any integer n, negative exponents included.
  std::int32_t Exp(std::int32_t n) const;
  // The antilog table entry at i, 0 <= i <= 65535 (g^i for i <= 2q - 4).
  std::int32_t Antilog(std::int32_t i) const { return antilog_[i]; }

 private:
  std::int32_t EuclidInverse(std::int32_t b) const;
  void SetZeroLogarithm();

  std::int32_t size_ = 0;
  std::int32_t polynomial_ = 0;
  std::int32_t primitive_ = 0;
  std::array<std::int16_t, kTableSize> log_{};
  // g^i for i = 0 .. 2q - 4 (the powers of one period, then again), then 0
  // from 2q - 2 to 4q - 4 (the products with zero).
  std::array<std::int16_t, 4 * kTableSize> antilog_{};
};

}  // namespace kestrune
