// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dark runs of an SVG path written as "Mx,yhNv1h-Nz", one per run.

#include <cstdio>
#include <string>
#include <vector>

namespace kestrune::testing {

struct SvgRun {
  int x = 0;
  int y = 0;
  int length = 0;  // the "hN" forward
  int back = 0;    // the "h-N" back, equal to length in a well-formed run
};

// Every run found in `text`, in order; other text between runs is skipped.
inline std::vector<SvgRun> SvgRuns(const std::string& text) {
  std::vector<SvgRun> runs;
  for (std::size_t at = text.find('M'); at != std::string::npos; at = text.find('M', at + 1)) {
    SvgRun run;
    char end = 0;
    if (std::sscanf(text.c_str() + at, "M%d,%dh%dv1h-%d%c", &run.x, &run.y, &run.length, &run.back,
                    &end) == 5 &&
        end == 'z') {
      runs.push_back(run);
    }
  }
  return runs;
}

}  // namespace kestrune::testing
