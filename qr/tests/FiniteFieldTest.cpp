// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "clsFiniteField.h"

namespace kestrune {
namespace {

// Checks finite field arithmetic in fields of prime size and of size 2^m. Init takes the size, the
// polynomial and the primitive element, and must succeed before Log, Antilog, Multiply, Inverse
// and Divide are used. The tests compare these with the Direct forms, which work without the
// tables. QrField supplies the field that QR codes use, with 256 elements, polynomial 285 and
// element 2.
clsFiniteField QrField() {
  clsFiniteField f;
  EXPECT_TRUE(f.Init(256, 285, 2));
  return f;
}

TEST(FiniteField, QrFieldTablesMatchTheStandard) {
  const clsFiniteField f = QrField();
  // Each power doubles the last; 128 x 2 = 256 no longer fits the field and is reduced by 285,
  // giving 256 ^ 285 = 29.
  const std::vector<int> firstPowers = {1, 2, 4, 8, 16, 32, 64, 128, 29, 58, 116};
  for (int i = 0; i < static_cast<int>(firstPowers.size()); ++i) {
    EXPECT_EQ(f.Antilog(i), firstPowers[i]) << i;
  }
  EXPECT_EQ(f.Antilog(254), 142);
  EXPECT_EQ(f.Antilog(255), 1);
  EXPECT_EQ(f.Log(2), 1);
  EXPECT_EQ(f.Log(29), 8);
  EXPECT_EQ(f.Log(1), 0);
  EXPECT_EQ(f.Log(0), 0);
  // Every non-zero element appears exactly once among the powers.
  std::vector<bool> seen(256);
  // 255 powers that reach all 255 non-zero elements cannot repeat one.
  for (int i = 0; i < 255; ++i) seen[f.Antilog(i)] = true;
  for (int x = 1; x < 256; ++x) EXPECT_TRUE(seen[x]) << x;
}

TEST(FiniteField, QrFieldArithmetic) {
  const clsFiniteField f = QrField();
  EXPECT_EQ(f.Multiply(0x53, 0xCA), 0x8F);
  EXPECT_EQ(f.MultiplyDirect(0x53, 0xCA), 0x8F);
  EXPECT_EQ(f.Inverse(0x53), 0x8C);
  EXPECT_EQ(f.Inverse(1), 1);
  EXPECT_EQ(f.Inverse(0), 0);
  // Exponents wrap modulo 255, so -1 means 254 and gives the inverse of 2: 142 x 2 = 284, and 284
  // ^ 285 = 1.
  EXPECT_EQ(f.Exp(-1), 142);
  EXPECT_EQ(f.Exp(255), 1);
  EXPECT_EQ(f.Divide(1, 0), 0);
  EXPECT_EQ(f.Divide(0, 7), 0);
  EXPECT_EQ(f.Multiply(0, 7), 0);
  EXPECT_EQ(f.Add(0x53, 0xCA), 0x53 ^ 0xCA);
  EXPECT_EQ(f.Subtract(0x53, 0xCA), 0x53 ^ 0xCA);
  EXPECT_EQ(f.Negate(0x53), 0x53);
  EXPECT_EQ(f.InverseDirect(0x53), 0);  // the Euclidean forms serve prime fields only
  // The tables agree with the shift-and-add product everywhere, and division
  // undoes multiplication.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      ASSERT_EQ(f.Multiply(a, b), f.MultiplyDirect(a, b)) << a << "*" << b;
      // Dividing by zero returns 0 here, so b = 0 could not give a back.
      if (b != 0) {
        ASSERT_EQ(f.Divide(f.Multiply(a, b), b), a) << a << "/" << b;
      }
    }
    if (a != 0) {
      ASSERT_EQ(f.Multiply(a, f.Inverse(a)), 1) << a;
    }
  }
}

TEST(FiniteField, SearchFindsThePrimitiveElement) {
  clsFiniteField searched;
  // A third argument of 0 asks Init to search for a primitive element.
  ASSERT_TRUE(searched.Init(256, 285, 0));
  EXPECT_EQ(searched.PrimitiveElement(), 2);
  const clsFiniteField given = QrField();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(searched.Antilog(i), given.Antilog(i));

  clsFiniteField f;
  ASSERT_TRUE(f.Init(929, 0, 0));
  // 2 is a square modulo 929, so its powers reach at most half of the non-zero elements; 3 reaches
  // them all.
  EXPECT_EQ(f.PrimitiveElement(), 3);
  EXPECT_EQ(f.Polynomial(), 929);
}

TEST(FiniteField, PrimeFieldSeven) {
  clsFiniteField f;
  ASSERT_TRUE(f.Init(7, 0, 0));
  EXPECT_EQ(f.PrimitiveElement(), 3);
  // 2 yields only 2, 4 and 1 modulo 7, so 3 is chosen. Its powers return to 1 at exponent 6, and
  // log is the reverse table, with 0 in the slot for zero.
  const int antilog[] = {1, 3, 2, 6, 4, 5, 1};
  const int log[] = {0, 0, 2, 1, 4, 5, 3};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(f.Antilog(i), antilog[i]) << i;
    EXPECT_EQ(f.Log(i), log[i]) << i;
  }
  EXPECT_EQ(f.Add(5, 4), 2);
  EXPECT_EQ(f.Negate(3), 4);
  EXPECT_EQ(f.Negate(0), 0);
  EXPECT_EQ(f.Subtract(2, 5), 4);
  EXPECT_EQ(f.InverseDirect(3), 5);
  EXPECT_EQ(f.DivideDirect(1, 3), 5);
  EXPECT_EQ(f.DivideDirect(4, 0), 0);
}

TEST(FiniteField, PrimeFieldEuclidAgreesWithTables) {
  clsFiniteField f;
  ASSERT_TRUE(f.Init(929, 0, 0));
  for (int a = 1; a < 929; ++a) {
    ASSERT_EQ(f.InverseDirect(a), f.Inverse(a)) << a;
    ASSERT_EQ(f.Multiply(a, f.InverseDirect(a)), 1) << a;
    ASSERT_EQ(f.DivideDirect(a, 17), f.Divide(a, 17)) << a;
    ASSERT_EQ(f.Multiply(a, 500), f.MultiplyDirect(a, 500)) << a;
  }
}

TEST(FiniteField, InitRefusesBadFieldsAndKeepsTheOldOne) {
  clsFiniteField f = QrField();
  EXPECT_FALSE(f.Init(1, 0, 0));
  EXPECT_FALSE(f.Init(0, 0, 0));
  EXPECT_FALSE(f.Init(16385, 0, 0));
  // 256 is not prime, so this field needs a polynomial, and 0 is none.
  EXPECT_FALSE(f.Init(256, 0, 2));
  EXPECT_EQ(f.Size(), 256);
  EXPECT_EQ(f.Polynomial(), 285);
  EXPECT_EQ(f.PrimitiveElement(), 2);
  // The accessors alone would not show overwritten tables; a product does.
  EXPECT_EQ(f.Multiply(0x53, 0xCA), 0x8F);

  clsFiniteField fresh;
  EXPECT_EQ(fresh.Size(), 0);
  EXPECT_EQ(fresh.PrimitiveElement(), 0);
}

TEST(FiniteField, TwoElementField) {
  clsFiniteField f;
  ASSERT_TRUE(f.Init(2, 99, 99));  // the other arguments are ignored
  EXPECT_EQ(f.Polynomial(), 2);
  // 1 is the one non-zero element, so it is the generator.
  EXPECT_EQ(f.PrimitiveElement(), 1);
  EXPECT_EQ(f.Multiply(1, 1), 1);
  EXPECT_EQ(f.Add(1, 1), 0);
  EXPECT_EQ(f.InverseDirect(1), 1);
}

TEST(FiniteField, LargestBinaryField) {
  clsFiniteField f;
  // x^14 + x^10 + x^6 + x + 1 is primitive over GF(2).
  ASSERT_TRUE(f.Init(16384, 0x4443, 0));
  // A primitive polynomial makes x itself, written 2, a generator.
  EXPECT_EQ(f.PrimitiveElement(), 2);
  for (int a : {1, 2, 3, 1000, 16383}) {
    EXPECT_EQ(f.Multiply(a, f.Inverse(a)), 1) << a;
    EXPECT_EQ(f.Multiply(a, 12345), f.MultiplyDirect(a, 12345)) << a;
  }
}

// Multiply adds two logarithms without reducing the sum or testing for zero,
// which needs the antilog table's second period up to 2q - 4 and its zeros
// beyond; the largest fields reach far past the first 16384 entries.
// Checked against the table-free product.
TEST(FiniteField, LargestFieldsMultiplyAcrossTheWholeTable) {
  struct Field {
    int q;
    int polynomial;
  };
  for (const Field& field : {Field{16384, 0x4443}, Field{16381, 0}, Field{8192, 0x201B}}) {
    clsFiniteField f;
    ASSERT_TRUE(f.Init(field.q, field.polynomial, 0)) << field.q;
    // The largest logarithm is q - 2, so top x top reads entry 2q - 4, or 32764 for q = 16384.
    // Multiplying top by the primitive element reaches exponent q - 1, where the powers return to
    // 1.
    const int top = f.Antilog(field.q - 2);  // the element of the largest logarithm
    EXPECT_EQ(f.Multiply(top, top), f.MultiplyDirect(top, top)) << field.q;
    EXPECT_EQ(f.Multiply(top, f.PrimitiveElement()), 1) << field.q;
    EXPECT_EQ(f.Multiply(top, 0), 0) << field.q;
    EXPECT_EQ(f.Multiply(0, top), 0) << field.q;
    EXPECT_EQ(f.Multiply(0, 0), 0) << field.q;
    EXPECT_EQ(f.Log(0), 0) << field.q;
    // Seeding with q repeats the same pairs in each run, so a failure can be reproduced.
    std::mt19937 rng(static_cast<unsigned>(field.q));
    for (int k = 0; k < 20000; ++k) {
      const int a = static_cast<int>(rng() % field.q);
      const int b = static_cast<int>(rng() % field.q);
      ASSERT_EQ(f.Multiply(a, b), f.MultiplyDirect(a, b)) << field.q << ": " << a << "*" << b;
    }
  }
  // A smaller field set up afterwards multiplies right again.
  clsFiniteField f;
  // Entries of the large field must not survive where the small one needs its zeros.
  ASSERT_TRUE(f.Init(16384, 0x4443, 0));
  ASSERT_TRUE(f.Init(256, 285, 2));
  for (int a = 0; a < 256; ++a) {
    ASSERT_EQ(f.Multiply(a, 0xFF), f.MultiplyDirect(a, 0xFF)) << a;
    ASSERT_EQ(f.Multiply(a, 0), 0) << a;
    ASSERT_EQ(f.Multiply(0, a), 0) << a;
  }
}

}  // namespace
}  // namespace kestrune
