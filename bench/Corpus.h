// SPDX-License-Identifier: GPL-3.0-or-later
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

// Texts as they reach the QR window from the clipboard: links, a contact
// card, a Wi-Fi login, work-order lists in code page 936, a Chinese paragraph
// in code page 936 and in UTF-8, JSON, base64.
std::vector<BenchCase> ClipboardCorpus();

// Both, the bench corpus first.
std::vector<BenchCase> AllCases();
