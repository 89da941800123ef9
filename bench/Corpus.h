#pragma once
// The texts the encoder benchmark runs on, all encoded at level M with the
// version chosen automatically.  Built deterministically (fixed seeds), so
// every run and every encoder sees the same bytes.

#include <string>
#include <vector>

struct BenchCase {
  std::string name;   // short, for tables and the command line
  std::string bytes;  // exactly what the encoders get
};

// The corpus, in the order the tables show it.
std::vector<BenchCase> BenchCorpus();
