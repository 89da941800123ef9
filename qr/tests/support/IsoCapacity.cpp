// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsoCapacity.h"

namespace kestrune::testing {

namespace {

// ISO/IEC 18004, Table 7: number of data codewords, by version, L M Q H.
constexpr int kDataCodewords[40][4] = {
    {19, 16, 13, 9},          {34, 28, 22, 16},         {55, 44, 34, 26},
    {80, 64, 48, 36},         {108, 86, 62, 46},        {136, 108, 76, 60},
    {156, 124, 88, 66},       {194, 154, 110, 86},      {232, 182, 132, 100},
    {274, 216, 154, 122},     {324, 254, 180, 140},     {370, 290, 206, 158},
    {428, 334, 244, 180},     {461, 365, 261, 197},     {523, 415, 295, 223},
    {589, 453, 325, 253},     {647, 507, 367, 283},     {721, 563, 397, 313},
    {795, 627, 445, 341},     {861, 669, 485, 385},     {932, 714, 512, 406},
    {1006, 782, 568, 442},    {1094, 860, 614, 464},    {1174, 914, 664, 514},
    {1276, 1000, 718, 538},   {1370, 1062, 754, 596},   {1468, 1128, 808, 628},
    {1531, 1193, 871, 661},   {1631, 1267, 911, 701},   {1735, 1373, 985, 745},
    {1843, 1455, 1033, 793},  {1955, 1541, 1115, 845},  {2071, 1631, 1171, 901},
    {2191, 1725, 1231, 961},  {2306, 1812, 1286, 986},  {2434, 1914, 1354, 1054},
    {2566, 1992, 1426, 1096}, {2702, 2102, 1502, 1142}, {2812, 2216, 1582, 1222},
    {2956, 2334, 1666, 1276},
};

// The search uses a std::string rather than strchr, so a NUL byte counts as not alphanumeric
// instead of matching a terminator. Lower-case letters fail as well.
bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         std::string(" $%*+-./:").find(c) != std::string::npos;
}

}  // namespace

// Both arguments count from 1 and index the table unchecked, so callers must keep to 1..40 and
// 1..4. Version 7 at level 4 reads row 6, column 3: 66.
int StandardDataCodewords(int version, int level) {
  return kDataCodewords[version - 1][level - 1];
}

int CountBits(char mode, int version) {
  // By version class (1-9, 10-26, 27-40): numeric, alphanumeric, byte.
  constexpr int kBits[3][3] = {{10, 9, 8}, {12, 11, 16}, {14, 13, 16}};
  const int cls = version <= 9 ? 0 : (version <= 26 ? 1 : 2);
  return kBits[cls][mode == 'n' ? 0 : (mode == 'a' ? 1 : 2)];
}

int OneModeBits(char mode, int count, int version) {
  const int header = 4 + CountBits(mode, version);
  // The largest count the field can hold; 8 bits give 255 bytes in one segment.
  const int longest = (1 << CountBits(mode, version)) - 1;
  int bits = 0;
  int left = count;
  // The body runs once even for a count of 0, so an empty text still costs one header.
  do {
    const int n = left < longest ? left : longest;
    bits += header;
    if (mode == 'n') {
      // Three digits take 10 bits, two left over 7, one left over 4. In version 1, 13 digits cost
      // 14 header bits + 40 + 4 = 58.
      bits += 10 * (n / 3) + (n % 3 == 2 ? 7 : (n % 3 == 1 ? 4 : 0));
    } else if (mode == 'a') {
      bits += 11 * (n / 2) + 6 * (n % 2);
    } else {
      bits += 8 * n;
    }
    left -= n;
  } while (left > 0);
  return bits;
}

char NarrowestMode(const std::string& text) {
  bool digits = true;
  bool alphanumeric = true;
  // An empty text leaves both flags true and so comes out as 'n'.
  for (char c : text) {
    digits = digits && c >= '0' && c <= '9';
    alphanumeric = alphanumeric && IsAlphanumeric(c);
  }
  return digits ? 'n' : (alphanumeric ? 'a' : 'b');
}

int SmallestOneModeVersion(const std::string& text, int level, char mode) {
  if (mode == 0) mode = NarrowestMode(text);
  const int count = static_cast<int>(text.size());
  // The bits are worked out afresh for each version because the count field widens at versions 10
  // and 27. At level 1, 17 bytes need 4 + 8 + 136 = 148 of version 1's 152 bits; 18 bytes need 156
  // and move to version 2.
  for (int v = 1; v <= 40; ++v) {
    if (OneModeBits(mode, count, v) <= 8 * StandardDataCodewords(v, level)) return v;
  }
  return 0;
}

}  // namespace kestrune::testing
