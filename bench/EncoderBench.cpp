// Times one complete encoding per corpus text for our encoder and its peers,
// then prints one table (times, how many times faster we are, the version
// each encoder chose) and checks the speed and density goal:
//   - where our symbol is version 40, at least 10 times faster than
//     libqrencode and at least 5 times faster than qrcodegen with mask 0;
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

constexpr double kFasterThanQrencode = 10.0;
constexpr double kFasterThanQrcodegenMask0 = 5.0;

std::string BenchName(const BenchCase& c, Encoder e) {
  return "encode/" + c.name + "/" + EncoderName(e);
}

struct Row {
  std::map<Encoder, double> micros;
  std::map<Encoder, int> version;
};

// Prints the table; returns whether the goal is met.
bool PrintTable(const std::vector<BenchCase>& corpus, const std::map<std::string, Row>& rows) {
  std::printf("\n%-17s %6s %10s | %10s %7s | %10s %7s | %10s %7s | %s\n", "case", "bytes",
              "ours us", "qrencode", "x", "qrcodegen", "x", "qcg-m0", "x",
              "version ours/qrencode/qrcodegen/qcg-m0");
  bool met = true;
  std::string misses;
  for (const BenchCase& c : corpus) {
    const Row& row = rows.at(c.name);
    const auto ours = row.micros.find(Encoder::kOurs);
    std::printf("%-17s %6zu ", c.name.c_str(), c.bytes.size());
    if (ours == row.micros.end()) {
      std::printf("%10s |", "-");
    } else {
      std::printf("%10.2f |", ours->second);
    }
    for (Encoder e : {Encoder::kQrencode, Encoder::kQrcodegen, Encoder::kQrcodegenMask0}) {
      const auto peer = row.micros.find(e);
      if (peer == row.micros.end() || ours == row.micros.end()) {
        std::printf(" %10s %7s |", "-", "-");
      } else {
        std::printf(" %10.2f %6.1fx |", peer->second, peer->second / ours->second);
      }
    }
    const int v = row.version.at(Encoder::kOurs);
    std::printf(" %d/%d/%d/%d\n", v, row.version.at(Encoder::kQrencode),
                row.version.at(Encoder::kQrcodegen), row.version.at(Encoder::kQrcodegenMask0));

    for (Encoder e : {Encoder::kQrencode, Encoder::kQrcodegen, Encoder::kQrcodegenMask0}) {
      const int peer = row.version.at(e);
      if (v == 0 || (peer != 0 && v > peer)) {
        met = false;
        misses += "  " + c.name + ": version " + std::to_string(v) + ", " + EncoderName(e) + " " +
                  std::to_string(peer) + "\n";
      }
    }
    if (v == 40 && ours != row.micros.end()) {
      const auto check = [&](Encoder e, double goal) {
        const auto peer = row.micros.find(e);
        if (peer == row.micros.end()) return;
        const double ratio = peer->second / ours->second;
        if (ratio < goal) {
          met = false;
          char line[160];
          std::snprintf(line, sizeof line, "  %s: %.1fx faster than %s, goal %.0fx\n",
                        c.name.c_str(), ratio, EncoderName(e), goal);
          misses += line;
        }
      };
      check(Encoder::kQrencode, kFasterThanQrencode);
      check(Encoder::kQrcodegenMask0, kFasterThanQrcodegenMask0);
    }
  }
  std::printf("times: CPU microseconds per encoding (median of the repetitions); x: peer / ours\n");
  if (met) {
    std::printf(
        "goal met: version 40 >= %.0fx libqrencode and >= %.0fx qrcodegen-m0; "
        "no larger version than a peer\n",
        kFasterThanQrencode, kFasterThanQrcodegenMask0);
  } else {
    std::printf("goal NOT met:\n%s", misses.c_str());
  }
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  const std::vector<BenchCase> corpus = BenchCorpus();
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
