// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A console reporter that also keeps each benchmark's CPU time per encoding,
// in microseconds, so the program can print its comparison table afterwards.
// With repetitions it keeps the median.  Built with Google Benchmark 1.7
// (Debian 12) and 1.9 (Debian 13), which tell a failed run differently.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class TimeCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (Failed(run)) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // The median comes after the single runs and replaces them.
      microseconds_[run.run_name.function_name] =
          run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
          benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // CPU time of one iteration of the benchmark registered under `name`.
  std::optional<double> Microseconds(const std::string& name) const {
    const auto it = microseconds_.find(name);
    if (it == microseconds_.end()) return std::nullopt;
    return it->second;
  }

 private:
  // Up to 1.7 a failed run has error_occurred set; from 1.8 on it is
  // skipped with an error.
  template <typename R>
  static bool Failed(const R& run) {
    if constexpr (requires { run.error_occurred; }) {
      return run.error_occurred;
    } else {
      return run.skipped != decltype(run.skipped){};
    }
  }

  std::map<std::string, double> microseconds_;
};
