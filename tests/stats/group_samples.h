// The published samples of the nonparametric and group tests.
#pragma once

#include <vector>

#include "stats/stats_samples.h"

namespace velmora::stats::samples {

// automotive.csv: 10 failures, 21 suspended.
inline std::vector<Observation> automotive() {
  return signedValues({5248,   7454,   16890,  17200,  38700,   45000,   49390,  69040,
                       72280,  131900, -3961,  -4007,  -4734,   -6054,   -7298,  -10190,
                       -23060, -27160, -28690, -37100, -40060,  -45670,  -53000, -67000,
                       -69630, -77350, -78470, -91680, -105700, -106300, -150400});
}

// designs.csv, complete samples of an old and a new design.
inline std::vector<Observation> oldDesign() {
  return signedValues({2, 9,  23, 38, 67,  2, 11, 28, 40, 76,  3, 17, 33, 45, 90,
                       4, 17, 34, 55, 115, 6, 19, 34, 56, 126, 9, 21, 37, 57, 197});
}
inline std::vector<Observation> newDesign() {
  return signedValues({15, 116, 32, 148, 61, 178, 67, 181, 75, 183});
}

}  // namespace velmora::stats::samples
