// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A console reporter that also keeps each benchmark's CPU time per encoding,
// in microseconds, so the program can print its comparison table afterwards.
// With repetitions it keeps the median.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class TimeCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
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
  std::map<std::string, double> microseconds_;
};
