// SPDX-License-Identifier: GPL-3.0-or-later
// Times one complete encoding per corpus text (the bench corpus and the
// clipboard corpus) for our encoder and its peers, then prints one table
// (times, how many times faster we are, the version each encoder chose) and
// checks the speed and density goal at equal work.  Our "Automatic" mask is
// mask 0 and we score no masks, so the goal is set against the peers with
// mask 0 fixed (their defaults score all eight masks and are shown beside):
//   - where our symbol is version 40, at least 8 times faster than
//     libqrencode with mask 0 and at least 50 times faster than qrcodegen
//     with mask 0;
//   - where it is version 1, at least 6 times faster than libqrencode with
//     mask 0 and at least 30 times faster than qrcodegen with mask 0;
//   - on no text a larger version than any peer.
// Exit status 1 when the goal is missed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "Corpus.h"
#include "Encoders.h"
#include "TimeCollector.h"

namespace {

// Goal ratios, peer time / our time.
constexpr double kVersion40OverQrencodeMask0 = 8.0;
constexpr double kVersion40OverQrcodegenMask0 = 50.0;
constexpr double kVersion1OverQrencodeMask0 = 6.0;
constexpr double kVersion1OverQrcodegenMask0 = 30.0;

constexpr Encoder kPeers[] = {Encoder::kQrencode, Encoder::kQrencodeMask0, Encoder::kQrcodegen,
                              Encoder::kQrcodegenMask0};

std::string BenchName(const BenchCase& c, Encoder e) {
  return "encode/" + c.name + "/" + EncoderName(e);
}

struct Row {
  std::map<Encoder, double> micros;
  std::map<Encoder, int> version;
};

// Prints the table; returns whether the goal is met.
bool PrintTable(const std::vector<BenchCase>& corpus, const std::map<std::string, Row>& rows) {
  std::printf("\n%-18s %6s %9s |", "case", "bytes", "ours us");
  for (Encoder e : kPeers) std::printf(" %12s %6s |", EncoderName(e), "x");
  std::printf(" versions ours");
  for (Encoder e : kPeers) std::printf("/%s", EncoderName(e));
  std::printf("\n");

  bool met = true;
  std::string misses;
  auto miss = [&](const std::string& line) {
    met = false;
    misses += "  " + line + "\n";
  };
  for (const BenchCase& c : corpus) {
    const Row& row = rows.at(c.name);
    const auto ours = row.micros.find(Encoder::kOurs);
    const bool timed = ours != row.micros.end();
    std::printf("%-18s %6zu ", c.name.c_str(), c.bytes.size());
    if (timed) {
      std::printf("%9.2f |", ours->second);
    } else {
      std::printf("%9s |", "-");
    }
    // A peer that made no symbol did other work than ours: no ratio.
    auto ratio = [&](Encoder e) -> double {
      const auto peer = row.micros.find(e);
      if (!timed || peer == row.micros.end() || row.version.at(e) == 0) return 0.0;
      return peer->second / ours->second;
    };
    for (Encoder e : kPeers) {
      const auto peer = row.micros.find(e);
      if (peer == row.micros.end() || !timed) {
        std::printf(" %12s %6s |", "-", "-");
      } else if (ratio(e) == 0.0) {
        std::printf(" %12.2f %6s |", peer->second, "-");
      } else {
        std::printf(" %12.2f %5.1fx |", peer->second, ratio(e));
      }
    }
    const int v = row.version.at(Encoder::kOurs);
    std::printf(" %d", v);
    for (Encoder e : kPeers) std::printf("/%d", row.version.at(e));
    std::printf("\n");

    for (Encoder e : kPeers) {
      const int peer = row.version.at(e);
      if (v == 0 || (peer != 0 && v > peer)) {
        miss(c.name + ": version " + std::to_string(v) + ", " + EncoderName(e) + " " +
             std::to_string(peer));
      }
    }
    auto check = [&](Encoder e, double goal) {
      const double r = ratio(e);
      if (r == 0.0) return;
      if (r < goal) {
        char line[160];
        std::snprintf(line, sizeof line, "%s: %.2fx faster than %s, goal %.1fx", c.name.c_str(), r,
                      EncoderName(e), goal);
        miss(line);
      }
    };
    if (v == 40) {
      check(Encoder::kQrencodeMask0, kVersion40OverQrencodeMask0);
      check(Encoder::kQrcodegenMask0, kVersion40OverQrcodegenMask0);
    }
    if (v == 1) {
      check(Encoder::kQrencodeMask0, kVersion1OverQrencodeMask0);
      check(Encoder::kQrcodegenMask0, kVersion1OverQrcodegenMask0);
    }
  }
  std::printf(
      "times: CPU microseconds per encoding (median of the repetitions); x: peer / ours "
      "(none where the peer made no symbol, version 0); -m0: mask 0 fixed\n");
  if (met) {
    std::printf(
        "goal met: version 40 >= %.0fx qrencode-m0 and >= %.0fx qrcodegen-m0, version 1 >= %.0fx "
        "qrencode-m0 and >= %.0fx qrcodegen-m0; no larger version than a peer\n",
        kVersion40OverQrencodeMask0, kVersion40OverQrcodegenMask0, kVersion1OverQrencodeMask0,
        kVersion1OverQrcodegenMask0);
  } else {
    std::printf("goal NOT met:\n%s", misses.c_str());
  }
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  const std::vector<BenchCase> corpus = AllCases();
  std::map<std::string, Row> rows;
  for (const BenchCase& c : corpus) {
    for (Encoder e : kEncoders) {
      rows[c.name].version[e] = EncodeWith(e, c.bytes);
      benchmark::RegisterBenchmark(BenchName(c, e).c_str(), [&c, e](benchmark::State& state) {
        for (auto _ : state) {
          benchmark::DoNotOptimize(EncodeWith(e, c.bytes));
        }
      })->Unit(benchmark::kMicrosecond);
    }
  }

  // Google Benchmark's own report goes to stderr, the comparison to stdout.
  TimeCollector collector;
  collector.SetOutputStream(&std::cerr);
  collector.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  for (const BenchCase& c : corpus) {
    for (Encoder e : kEncoders) {
      if (const auto us = collector.Microseconds(BenchName(c, e))) rows[c.name].micros[e] = *us;
    }
  }
  return PrintTable(corpus, rows) ? 0 : 1;
}
