// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Systematic Reed-Solomon encoder over a clsFiniteField.  The generator
// polynomial has the e roots c^d, c^(d+1), ..., c^(d+e-1); QR codes use
// c = 2 and d = 0 (ISO/IEC 18004, 7.5.2).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "clsFiniteField.h"

namespace kestrune {

class clsReedSolomon {
 public:
  static constexpr std::int32_t kMaxLength = 1024;

  std::shared_ptr<const clsFiniteField> Field() const { return field_; }
  void Field(std::shared_ptr<const clsFiniteField> field) { field_ = std::move(field); }
  std::int32_t PrimitiveElement() const { return primitive_; }
  void PrimitiveElement(std::int32_t c) { primitive_ = c; }
  std::int32_t DataLength() const { return dataLength_; }
  std::int32_t EcLength() const { return ecLength_; }
  std::int32_t FirstRoot() const { return firstRoot_; }
  // Generator coefficient of x^j, 0 <= j <= 1023.
  std::int32_t GeneratorCoefficient(std::int32_t j) const { return generator_[j]; }

  // Builds the generator for k data and e EC codewords per block.  field may
  // be null (keep the current one); c = 0 takes the stored primitive element,
  // else the field's.  Returns false, changing nothing but a given field, when
  // k <= 0, e <= 0, k + e > 1024, d < 0, or no field or element is to be had.
  bool Setup(std::int32_t k, std::int32_t e, std::shared_ptr<const clsFiniteField> field,
             std::int32_t c, std::int32_t d);

  // block[e .. e+k-1] holds the data, the first codeword at e+k-1; writes the
  // e EC codewords to block[0 .. e-1], the first to transmit at e-1.  The
  // block must hold at least k + e elements.  Without a successful Setup it
  // changes nothing.
  void EncodeBlock(std::int32_t* block) const;

  // The same for data codewords held as bytes: data[0 .. count-1] in the
  // order they are sent (count <= k: a shorter block is one whose leading
  // coefficients are 0), the e EC codewords to ec[0 .. e-1] in the order
  // they are sent.  Without a successful Setup it changes nothing.
  void EncodeBytes(const std::uint8_t* data, std::int32_t count, std::uint8_t* ec) const;
  // The same for `blocks` blocks of `count` data codewords each, one after
  // another in data; their EC codewords one block after another in ec.
  void EncodeBlocks(const std::uint8_t* data, std::int32_t blocks, std::int32_t count,
                    std::uint8_t* ec) const;

 private:
  std::shared_ptr<const clsFiniteField> field_;
  std::int32_t dataLength_ = 0;
  std::int32_t ecLength_ = 0;
  std::int32_t primitive_ = 0;
  std::int32_t firstRoot_ = 0;
  std::array<std::int32_t, kMaxLength> generator_{};
  // The field the generator was built in, as it was then.
  struct BuiltFor {
    const clsFiniteField* field;
    std::int32_t size, polynomial, primitive;
  };
  std::optional<BuiltFor> built_;
  // For GF(256) and the EC lengths of QR symbols, the products of the
  // generator with every feedback value, so that the division reads one row
  // per data codeword instead of multiplying e times.  One table per EC
  // length, each remembering what it was built for, so that an encoder that
  // switches between versions builds each table once.
  struct ProductTable {
    std::optional<BuiltFor> field;
    std::int32_t primitive = 0, firstRoot = 0;
    // Row f holds f * g[e-1-j] as byte j, eight bytes to a word, the low
    // byte first; the bytes above e - 1 are 0.
    std::vector<std::uint64_t> rows;
  };
  static constexpr std::int32_t kTableLengths = 13;
  std::array<ProductTable, kTableLengths> tables_;
  std::int32_t activeTable_ = -1;  // the table for the generator, or -1
};

}  // namespace kestrune
