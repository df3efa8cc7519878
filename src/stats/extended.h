// The 80-bit extended format that the analyses compute in before rounding to
// single precision, and the power function of the program's arithmetic.
#pragma once

#include <cmath>
#include <optional>

namespace velmora {

using Extended = long double;

// y^x as the program's arithmetic forms it, through base-2 logarithms;
// REQUIRES: y > 0.
inline Extended power(Extended y, Extended x) { return std::exp2(x * std::log2(y)); }

// numerator / divisor in the extended format, rounded to single; nullopt when
// the divisor is 0.
inline std::optional<float> quotient(float numerator, float divisor) {
  if (divisor == 0) return std::nullopt;
  return static_cast<float>(static_cast<Extended>(numerator) / divisor);
}

}  // namespace velmora
