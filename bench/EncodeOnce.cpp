// SPDX-License-Identifier: GPL-3.0-or-later
// Runs exactly one encoding of one corpus text by one encoder inside
// MeasuredEncoding, so that `valgrind --tool=callgrind
// --toggle-collect=MeasuredEncoding` counts the instructions of that
// encoding alone (bench/instructions does this).  A first, uncounted
// encoding comes before it, so lazily built tables of a peer are not billed
// to the measured one.
//
//   kestrune_encode_once CASE ENCODER     (no arguments: list both)

#include <cstdio>
#include <cstring>

#include "Corpus.h"
#include "Encoders.h"

extern "C" __attribute__((noinline)) int MeasuredEncoding(Encoder which, const std::string* bytes) {
  return EncodeWith(which, *bytes);
}

int main(int argc, char** argv) {
  const std::vector<BenchCase> corpus = AllCases();
  if (argc != 3) {
    for (const BenchCase& c : corpus) std::printf("case %s\n", c.name.c_str());
    for (Encoder e : kEncoders) std::printf("encoder %s\n", EncoderName(e));
    return argc == 1 ? 0 : 2;
  }
  for (const BenchCase& c : corpus) {
    if (c.name != argv[1]) continue;
    for (Encoder e : kEncoders) {
      if (std::strcmp(EncoderName(e), argv[2]) != 0) continue;
      EncodeWith(e, c.bytes);
      std::printf("version %d\n", MeasuredEncoding(e, &c.bytes));
      return 0;
    }
  }
  std::fprintf(stderr, "unknown case or encoder\n");
  return 2;
}
