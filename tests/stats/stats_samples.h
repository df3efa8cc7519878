// The published samples of the stats tests, as observations.
#pragma once

#include <vector>

#include "stats/life_data.h"

namespace velmora::stats::samples {

// Negative values are suspended units.
inline std::vector<Observation> signedValues(std::initializer_list<double> values) {
  std::vector<Observation> out;
  for (double v : values) out.push_back(v > 0 ? exactFailure(v) : rightCensored(-v));
  return out;
}

inline std::vector<Observation> ten() { return signedValues({43, 81, 41, 44, 52, 99, 64, 25, 41, 7}); }

inline std::vector<Observation> thirty() {
  return signedValues({58, 75, 36, 52, 63, 65, 22, 17, 28, 64, 23, 40, 73, 45, 52,
                       36, 52, 60, 13, 55, 82, 55, 34, 57, 23, 42, 66, 35, 34, 25});
}

inline std::vector<Observation> shockAbsorbers() {
  return signedValues({6700,   9120,   12200,  13150,  14300,  17520,  20100,  20900,  22700,  26510,
                       27490,  -6950,  -7820,  -8790,  -9660,  -9820,  -11310, -11690, -11850, -11880,
                       -12140, -12870, -13330, -13470, -14040, -17540, -17890, -18450, -18960, -18980,
                       -19410, -20100, -20150, -20320, -23490, -27410, -27890, -28100});
}

// A small sample of our own with every fourth or so unit suspended.
inline std::vector<Observation> censored() {
  return signedValues({17, 25, -30, 41, -45, 52, 60, -70, 81, 99, -110, 130});
}

// Nelson's turbine-wheel cracking: 167 wheels inspected eight times.
inline std::vector<Observation> turbineWheels() {
  const double inspections[] = {6.12, 19.92, 29.64, 35.40, 39.72, 45.24, 52.32, 63.48};
  const double cracked[] = {5, 16, 12, 18, 18, 2, 6, 17};
  std::vector<Observation> out{leftCensored(inspections[0], cracked[0])};
  for (int i = 1; i < 8; ++i)
    out.push_back(intervalCensored(inspections[i - 1], inspections[i], cracked[i]));
  out.push_back(rightCensored(63.48, 73));
  return out;
}

// Meeker and Escobar's Example 7.1: 200 units in grouped intervals.
inline std::vector<Observation> example71() {
  return {leftCensored(100, 41),          intervalCensored(100, 300, 44),  intervalCensored(300, 500, 24),
          intervalCensored(500, 700, 32), intervalCensored(700, 1000, 29), intervalCensored(1000, 2000, 21),
          intervalCensored(2000, 4000, 9)};
}

}  // namespace velmora::stats::samples
