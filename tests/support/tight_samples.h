// Seeded tight samples: n lifetimes about a centre with a small relative
// spread, every one a failure. The draws come from the 64-bit Mersenne
// Twister's raw output and Box-Muller, both fixed by the standard, so a seed
// gives the same sample on every platform.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace velmora::testing_samples {

struct TightSpec {
  std::uint64_t seed = 1;
  int n = 20;
  double centre = 1000;
  double spread = 0.003;  // standard deviation over the centre
};

// centre (1 + spread z) for n standard normal z, rounded to single.
inline std::vector<float> tightSample(const TightSpec& spec) {
  std::mt19937_64 engine(spec.seed);
  auto uniform = [&engine] { return static_cast<double>(engine() >> 11) * 0x1p-53; };
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(spec.n));
  for (int i = 0; i < spec.n; ++i) {
    const double radius = std::sqrt(-2 * std::log(1 - uniform()));
    const double z = radius * std::cos(2 * std::numbers::pi * uniform());
    values.push_back(static_cast<float>(spec.centre * (1 + spec.spread * z)));
  }
  return values;
}

}  // namespace velmora::testing_samples
