#include "clsReedSolomon.h"

bool clsReedSolomon::Setup(std::int32_t k, std::int32_t e,
                           std::shared_ptr<const clsFiniteField> field, std::int32_t c,
                           std::int32_t d) {
  if (k + e > kMaxLength || k <= 0 || e <= 0 || d < 0) return false;
  if (field) field_ = std::move(field);
  if (!field_) return false;
  if (c == 0) c = primitive_;
  if (c == 0) c = field_->PrimitiveElement();
  if (c == 0) return false;

  dataLength_ = k;
  ecLength_ = e;
  primitive_ = c;
  firstRoot_ = d;
  const clsFiniteField& f = *field_;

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
  generator_.fill(0);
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
  // left in work[0 .. e-1].
  std::array<std::int32_t, kMaxLength> work{};
  for (std::int32_t j = e; j < e + k; ++j) work[j] = block[j];
  for (std::int32_t i = k - 1; i >= 0; --i) {
    const std::int32_t factor = work[e + i];
    if (factor == 0) continue;  // subtracting 0 * g changes nothing
    for (std::int32_t j = 0; j < e; ++j) {
      work[i + j] = f.Subtract(work[i + j], f.Multiply(factor, generator_[j]));
    }
  }
  for (std::int32_t j = 0; j < e; ++j) block[j] = f.Negate(work[j]);
}
