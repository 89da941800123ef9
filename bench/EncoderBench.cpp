// SPDX-License-Identifier: GPL-3.0-or-later
// Times one complete encoding per corpus text (the bench corpus and the
// clipboard corpus) for our encoder and its peers, then prints one table
// (times, how many times faster we are, the version each encoder chose) and
// checks the speed and density goal at equal work.  Our "Automatic" mask is
// mask 0 and we score no masks, so the goal is set against the peers with
// mask 0 fixed (their defaults score all eight masks and are shown beside):
//   - where our symbol is version 40, at least 12 times faster than
//     libqrencode with mask 0 and at least 80 times faster than qrcodegen
//     with mask 0;
//   - where it is version 1, at least 7 times faster than libqrencode with
//     mask 0 and at least 35 times faster than qrcodegen with mask 0;
//   - on no text a larger version than any peer, but one version larger
//     where the segmentation's Kanji tie costs it: at each place where a
//     byte pair that Kanji mode can carry ends in a capital letter before
//     another alphanumeric character, our stream can be one bit over the
//     cheapest, and where the cheapest exactly fills a version ours takes
//     the next (the corpus has such texts).
// Exit status 1 when the goal is missed.  With KESTRUNE_BENCH_TIMES_OUT set
// it only writes our times to that file, one "case microseconds" a line;
// with KESTRUNE_BENCH_PORTABLE_TIMES naming such a file (the portable
// build's, from bench/run) those are shown beside ours, with their ratios.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "Corpus.h"
#include "Encoders.h"
#include "TimeCollector.h"
#include "clsQRCode.h"

namespace {

// Goal ratios, peer time / our time.
constexpr double kVersion40OverQrencodeMask0 = 12.0;
constexpr double kVersion40OverQrcodegenMask0 = 80.0;
constexpr double kVersion1OverQrencodeMask0 = 7.0;
constexpr double kVersion1OverQrcodegenMask0 = 35.0;

constexpr Encoder kPeers[] = {Encoder::kQrencode, Encoder::kQrencodeMask0, Encoder::kQrcodegen,
                              Encoder::kQrcodegenMask0};

std::string BenchName(const BenchCase& c, Encoder e) {
  return "encode/" + c.name + "/" + EncoderName(e);
}

struct Row {
  std::map<Encoder, double> micros;
  std::map<Encoder, int> version;
  double portable = 0.0;  // the portable build's time, 0 when not measured
};

// The places where the segmentation's tie can cost a bit: a byte pair that
// Kanji mode carries (lead 0x81..0x9F or 0xE0..0xEA, or 0xEB with a trail
// up to 0xBF) whose trail byte is a capital letter, with another
// alphanumeric character after it.
int TiePlaces(const std::string& text) {
  const auto alphanumeric = [](unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
           std::string(" $%*+-./:").find(static_cast<char>(b)) != std::string::npos;
  };
  int places = 0;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i - 1]);
    const auto trail = static_cast<unsigned char>(text[i]);
    const bool kanjiLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEB);
    if (kanjiLead && trail >= 'A' && trail <= 'Z' &&
        alphanumeric(static_cast<unsigned char>(text[i + 1]))) {
      ++places;
    }
  }
  return places;
}

// Whether our version v, one above a peer's, is what the tie costs: our
// stream less one bit per tie place fits the peer's version at level M.
bool TieCostsTheVersion(const std::string& text, int v, int peer) {
  const int places = TiePlaces(text);
  if (v != peer + 1 || places == 0) return false;
  static kestrune::clsQRCode qr;
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  const int bits =
      qr.BuildDataBits(nullptr, data, static_cast<int>(text.size()), peer, true) - 4 - places;
  return bits <= 8 * qr.DataCapacity(peer, 2);
}

// Prints the table; returns whether the goal is met.
bool PrintTable(const std::vector<BenchCase>& corpus, const std::map<std::string, Row>& rows) {
  const bool portable = rows.begin()->second.portable > 0.0;
  std::printf("\n%-18s %6s %9s", "case", "bytes", "ours us");
  if (portable) std::printf(" %9s", "portable");
  std::printf(" |");
  for (Encoder e : kPeers) std::printf(" %12s %6s |", EncoderName(e), "x");
  std::printf(" versions ours");
  for (Encoder e : kPeers) std::printf("/%s", EncoderName(e));
  std::printf("\n");

  bool met = true;
  std::string misses, ties;
  // The portable build's lowest ratios at versions 40 and 1, by peer.
  std::map<Encoder, double> portable40, portable1;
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
      std::printf("%9.2f", ours->second);
    } else {
      std::printf("%9s", "-");
    }
    if (portable) std::printf(" %9.2f", row.portable);
    std::printf(" |");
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
      if (peer != 0 && v > peer && TieCostsTheVersion(c.bytes, v, peer)) {
        ties += "  " + c.name + ": version " + std::to_string(v) + ", " + EncoderName(e) + " " +
                std::to_string(peer) + " (" + std::to_string(TiePlaces(c.bytes)) + " tie places)\n";
        continue;
      }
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
    if (portable && (v == 40 || v == 1)) {
      auto& lowest = v == 40 ? portable40 : portable1;
      for (Encoder e : {Encoder::kQrencodeMask0, Encoder::kQrcodegenMask0}) {
        const auto peer = row.micros.find(e);
        if (peer == row.micros.end() || row.version.at(e) == 0) continue;
        const double r = peer->second / row.portable;
        if (lowest.count(e) == 0 || r < lowest[e]) lowest[e] = r;
      }
    }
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
  if (!ties.empty()) {
    std::printf("one version over a peer where the Kanji tie costs it (within the goal):\n%s",
                ties.c_str());
  }
  if (portable) {
    std::printf(
        "portable build (no SIMD, no little-endian words), lowest ratios: version 40 %.1fx "
        "qrencode-m0, %.1fx qrcodegen-m0; version 1 %.1fx qrencode-m0, %.1fx qrcodegen-m0\n",
        portable40[Encoder::kQrencodeMask0], portable40[Encoder::kQrcodegenMask0],
        portable1[Encoder::kQrencodeMask0], portable1[Encoder::kQrcodegenMask0]);
  }
  if (met) {
    std::printf(
        "goal met: version 40 >= %.0fx qrencode-m0 and >= %.0fx qrcodegen-m0, version 1 >= %.0fx "
        "qrencode-m0 and >= %.0fx qrcodegen-m0; no larger version than a peer but where the Kanji "
        "tie costs one\n",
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
  if (const char* out = std::getenv("KESTRUNE_BENCH_TIMES_OUT")) {
    std::ofstream file(out);
    for (const BenchCase& c : corpus) {
      const auto& micros = rows[c.name].micros;
      if (const auto us = micros.find(Encoder::kOurs); us != micros.end()) {
        file << c.name << ' ' << us->second << '\n';
      }
    }
    return file ? 0 : 1;
  }
  if (const char* in = std::getenv("KESTRUNE_BENCH_PORTABLE_TIMES")) {
    std::ifstream file(in);
    std::string name;
    double us = 0.0;
    while (file >> name >> us) {
      if (rows.count(name) != 0) rows[name].portable = us;
    }
  }
  return PrintTable(corpus, rows) ? 0 : 1;
}
