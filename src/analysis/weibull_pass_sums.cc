#include "analysis/weibull_pass_sums.h"

#include <cmath>

#include "analysis/single_sum.h"

namespace velmora {
namespace {

using Extended = long double;

// exp in double precision stays normal within this exponent.
constexpr double kExponentLimit = 700;
// Half the width of the interval about exp(b ln t), per unit of |b ln t| + 2:
// 16 times the error bound (|b ln t| + 1) 2^-52 of the double term, which
// also covers powl's error of an ulp or two in the extended format.
constexpr double kHalfWidth = 0x1p-48;

float single(Extended value) { return static_cast<float>(value); }

}  // namespace

WeibullPassTerms::WeibullPassTerms(std::span<const float> dataValues, float xo) {
  t_.reserve(dataValues.size());
  logT_.reserve(dataValues.size());
  logTDouble_.reserve(dataValues.size());
  for (float v : dataValues) {
    t_.push_back(static_cast<float>(std::fabs(static_cast<Extended>(v)) - xo));
    logT_.push_back(std::log(static_cast<Extended>(t_.back())));
    logTDouble_.push_back(static_cast<double>(logT_.back()));
  }
}

WeibullPassSums WeibullPassTerms::sums(float b) const {
  float s0 = 0, s1 = 0;
  for (std::size_t i = 0; i < t_.size(); ++i) {
    const Extended logT = logT_[i];
    const double y = static_cast<double>(b) * logTDouble_[i];
    if (std::fabs(y) <= kExponentLimit) {
      const Extended p = std::exp(y);
      const Extended margin = p * ((std::fabs(y) + 2) * kHalfWidth);
      const Extended lo = p - margin, hi = p + margin;
      const float s0Lo = single(s0 + lo), s0Hi = single(s0 + hi);
      const float s1Lo = single(s1 + lo * logT), s1Hi = single(s1 + hi * logT);
      if (s0Lo == s0Hi && s1Lo == s1Hi) {
        s0 = s0Lo;
        s1 = s1Lo;
        continue;
      }
    }
    const Extended power = std::pow(static_cast<Extended>(t_[i]), static_cast<Extended>(b));
    s0 = single(s0 + power);
    s1 = single(s1 + power * logT);
  }
  if (!std::isfinite(s0) || !std::isfinite(s1)) return exactSums(b);
  return WeibullPassSums{s0, s1};
}

WeibullPassSums WeibullPassTerms::exactSums(float b) const {
  SingleSum powers, weightedLogs;
  for (std::size_t i = 0; i < t_.size(); ++i) {
    const Extended power = std::pow(static_cast<Extended>(t_[i]), static_cast<Extended>(b));
    powers.add(power);
    weightedLogs.add(power * logT_[i]);
  }
  return WeibullPassSums{powers.value(), weightedLogs.value()};
}

}  // namespace velmora
