// How a distribution's probability paper and likelihood read a value: the
// family of the standardised variable and whether values are taken as
// ln(x - xo). Normal is the normal family on x, Lognormal the normal family
// on ln(x - xo), Weibull the smallest-extreme-value family on ln(x - xo).
#pragma once

namespace velmora {

enum class StandardFamily { Normal, SmallestExtremeValue };

struct LifeScale {
  StandardFamily family = StandardFamily::SmallestExtremeValue;
  bool logValues = true;  // ln(x - xo); false: x itself, no location

  bool extremeValue() const { return family == StandardFamily::SmallestExtremeValue; }
  friend bool operator==(const LifeScale&, const LifeScale&) = default;
};

inline constexpr LifeScale kNormalScale{StandardFamily::Normal, false};
inline constexpr LifeScale kLognormalScale{StandardFamily::Normal, true};
inline constexpr LifeScale kWeibullScale{StandardFamily::SmallestExtremeValue, true};

}  // namespace velmora
