// The 80-bit extended format that the analyses compute in before rounding to
// single precision, and the power function of the program's arithmetic.
#pragma once

#include <cmath>

namespace velmora {

using Extended = long double;

// y^x as the program's arithmetic forms it, through base-2 logarithms;
// REQUIRES: y > 0.
inline Extended power(Extended y, Extended x) { return std::exp2(x * std::log2(y)); }

}  // namespace velmora
