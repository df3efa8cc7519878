#include "stats/weibull_pass_sums.h"

#include <cfloat>
#include <cmath>

#include "stats/extended.h"
#include "stats/single_sum.h"

namespace velmora {
namespace {

// exp in double precision stays normal within this exponent.
constexpr double kExponentLimit = 700;
// Half the width of the interval about exp(b ln t), per unit of |b ln t| + 2:
// 16 times the bound of the double term.
constexpr double kPowerHalfWidth = 0x1p-48;
// Half the width of the interval about a double logarithm, per unit of
// |ln t| + 1: 4 times its bound.
constexpr double kLogHalfWidth = 0x1p-50;

// Rounding in double precision, doubled: of the double sum and of its ends
// (the extended sum's rounding is 2^11 times smaller).
constexpr double kRounding = 0x1p-51;

float single(Extended value) { return static_cast<float>(value); }

// The single of every sum within `width` of `sum`, or NaN when they differ.
// The rounding to single is monotone: the ends decide.
float singleWithin(double sum, double width) {
  const float low = static_cast<float>(sum - width);
  return low == static_cast<float>(sum + width) ? low : NAN;
}

}  // namespace

WeibullPassTerms::WeibullPassTerms(std::span<const float> dataValues, float xo) {
  t_.reserve(dataValues.size());
  logT_.reserve(dataValues.size());
  for (float v : dataValues) {
    t_.push_back(static_cast<float>(std::fabs(static_cast<Extended>(v)) - xo));
    logT_.push_back(std::log(static_cast<double>(t_.back())));
  }
}

WeibullPassSums WeibullPassTerms::sums(float b) const {
  float s0 = 0, s1 = 0;
  for (std::size_t i = 0; i < t_.size(); ++i) {
    const double logT = logT_[i];
    const double y = static_cast<double>(b) * logT;
    if (std::fabs(y) <= kExponentLimit && std::isfinite(logT)) {
      // p within powerError of powl's term, p ln t within productError of
      // powl's term times logl(t).
      const double p = std::exp(y);
      const double powerError = p * ((std::fabs(y) + 2) * kPowerHalfWidth);
      const double product = p * logT;
      const double productError = powerError * std::fabs(logT) +
                                  p * ((std::fabs(logT) + 1) * kLogHalfWidth) +
                                  std::fabs(product) * kRounding;
      const double sum0 = s0 + p, sum1 = s1 + product;
      const float next0 = singleWithin(sum0, powerError + std::fabs(sum0) * kRounding);
      const float next1 = singleWithin(sum1, productError + std::fabs(sum1) * kRounding);
      if (!std::isnan(next0) && !std::isnan(next1)) {
        s0 = next0;
        s1 = next1;
        continue;
      }
    }
    const Extended power = std::pow(static_cast<Extended>(t_[i]), static_cast<Extended>(b));
    s0 = single(s0 + power);
    s1 = single(s1 + power * std::log(static_cast<Extended>(t_[i])));
    if (!std::isfinite(s0) || !std::isfinite(s1)) return exactSums(b);
  }
  if (!std::isfinite(s0) || !std::isfinite(s1)) return exactSums(b);
  return WeibullPassSums{s0, s1};
}

WeibullPassSums WeibullPassTerms::exactSums(float b) const {
  SingleSum powers, weightedLogs;
  for (float t : t_) {
    const Extended power = std::pow(static_cast<Extended>(t), static_cast<Extended>(b));
    powers.add(power);
    weightedLogs.add(power * std::log(static_cast<Extended>(t)));
  }
  return WeibullPassSums{powers.value(), weightedLogs.value()};
}

long double failureLogSum(std::span<const float> failures, float xo) {
  float s = 0;
  for (float x : failures) {
    const double difference = static_cast<double>(x) - static_cast<double>(xo);
    if (difference > 0 && difference <= DBL_MAX) {
      const double logX = std::log(difference);
      const double sum = s + logX;
      const double width = (std::fabs(logX) + 1) * kLogHalfWidth + std::fabs(sum) * kRounding;
      const float next = singleWithin(sum, width);
      if (!std::isnan(next)) {
        s = next;
        continue;
      }
    }
    s = single(s + std::log(static_cast<Extended>(x) - xo));
  }
  if (std::isfinite(s)) return s;
  // A failure at xo (or a stray value) left the single range.
  SingleSum logs;
  for (float x : failures) logs.add(std::log(static_cast<Extended>(x) - xo));
  return logs.value();
}

}  // namespace velmora
