// Special functions in the 80-bit extended format.
//
// Gamma: the power series 1/Gamma(z) = sum c_k z^k of Abramowitz and Stegun
// 6.1.34, used on [0, 2) and reached from larger arguments by the recurrence
// Gamma(y + 1) = y Gamma(y). Normal cumulative: Abramowitz and Stegun 26.2.19.
// Normal quantile: the rational approximation of Odeh and Evans (1974).
// As on the coprocessor, exp(x) is formed as 2^(x log2 e) and y^x as
// 2^(x log2 y).
#include "stats/stat_library.h"

#include <array>
#include <cmath>
#include <numbers>

#include "stats/extended.h"

namespace velmora {
namespace {

// Abramowitz and Stegun 6.1.34, c1 ... c26, as published (16 decimals).
constexpr std::array<double, 26> kReciprocalGammaSeries = {
    1.0000000000000000,  0.5772156649015329,  -0.6558780715202538, -0.0420026350340952, 0.1665386113822915,
    -0.0421977345555443, -0.0096219715278770, 0.0072189432466630,  -0.0011651675918591, -0.0002152416741149,
    0.0001280502823882,  -0.0000201348547807, -0.0000012504934821, 0.0000011330272320,  -0.0000002056338417,
    0.0000000061160950,  0.0000000050020075,  -0.0000000011812746, 0.0000000001043427,  0.0000000000077823,
    -0.0000000000036968, 0.0000000000005100,  -0.0000000000000206, -0.0000000000000054, 0.0000000000000014,
    0.0000000000000001,
};

// Abramowitz and Stegun 26.2.19: d1 ... d6 and the exponent of the polynomial.
constexpr std::array<double, 6> kNormalTailPolynomial = {
    0.0498673470, 0.0211410061, 0.0032776263, 0.0000380036, 0.0000488906, 0.0000053830,
};
constexpr double kNormalTailExponent = -16.0;

// Odeh and Evans (1974), powers 0 ... 4. The numerator is stored with its
// signs reversed, so the lower-tail quantile is N(y) / D(y) - y.
constexpr std::array<double, 5> kQuantileNumerator = {
    0.322232431088, 1.0, 0.342242088547, 0.0204231210245, 0.0000453642210148,
};
constexpr std::array<double, 5> kQuantileDenominator = {
    0.099348462606, 0.588581570495, 0.531103462366, 0.10353775285, 0.0038560700634,
};

// Smallest tail fraction the quantile works with; keeps ln(p) finite.
constexpr double kQuantileClamp = 6.1172108E-39;

// Beyond this argument Gamma exceeds the extended range (Gamma(1755.5) is
// about 1E+4930), so the recurrence is not run.
constexpr Extended kGammaOverflowArgument = 1760.0L;

constexpr Extended kLog2E = std::numbers::log2e_v<Extended>;
constexpr Extended kPi = std::numbers::pi_v<Extended>;

Extended exp2Based(Extended x) { return std::exp2(x * kLog2E); }

// sum_{k=1..26} c_k z^k, from k = 1 upwards with z^k by repeated products.
Extended reciprocalGammaSeries(Extended z) {
  Extended zPower = 1.0L;
  Extended sum = 0.0L;
  for (double c : kReciprocalGammaSeries) {
    zPower *= z;
    sum += static_cast<Extended>(c) * zPower;
  }
  return sum;
}

Extended gammaExtended(Extended a) {
  const Extended z = std::fabs(a);
  if (std::isnan(z)) return z;
  if (z == 0.0L) return 0.0L;
  if (z < 2.0L) return 1.0L / reciprocalGammaSeries(z);
  if (z >= kGammaOverflowArgument) return HUGE_VALL;
  // z = y + m with 1 <= y < 2; Gamma(z) = y (y + 1) ... (y + m - 1) Gamma(y).
  // m < 1760 by the test above, so the product loop is bounded.
  const Extended m = std::floor(z) - 1.0L;
  const Extended y = z - m;
  Extended product = 1.0L;
  for (Extended k = 0.0L; k < m; k += 1.0L) product *= y + k;
  return product / reciprocalGammaSeries(y);
}

template <std::size_t N>
Extended horner(const std::array<double, N>& coefficients, Extended x) {
  Extended value = 0.0L;
  for (std::size_t k = N; k-- > 0;) value = value * x + static_cast<Extended>(coefficients[k]);
  return value;
}

}  // namespace

float gammaFn(float a) { return static_cast<float>(gammaExtended(a)); }

float betaFn(float a, float b) {
  const Extended ga = gammaExtended(a);
  const Extended gb = gammaExtended(b);
  const Extended gab = gammaExtended(static_cast<Extended>(a) + static_cast<Extended>(b));
  return static_cast<float>(ga / gab * gb);
}

float normalCdf(float z) {
  if (z == 0.0f) return 0.5f;
  const Extended t = std::fabs(static_cast<Extended>(z));
  // 1 + d1 t + ... + d6 t^6 by Horner's rule from d6 down to the constant 1.
  Extended polynomial = 0.0L;
  for (std::size_t k = kNormalTailPolynomial.size(); k-- > 0;) {
    polynomial = (polynomial + static_cast<Extended>(kNormalTailPolynomial[k])) * t;
  }
  polynomial += 1.0L;
  const Extended upperTail = 0.5L * power(polynomial, kNormalTailExponent);
  return static_cast<float>(z < 0.0f ? upperTail : 1.0L - upperTail);
}

float normalPdf(float z) {
  const Extended x = z;
  return static_cast<float>(exp2Based(-x * x / 2.0L) / std::sqrt(2.0L * kPi));
}

float screenNormalQuantile(float p) {
  if (p == 0.5f) return 0.0f;
  const bool upper = p > 0.5f;
  Extended tail = upper ? 1.0L - static_cast<Extended>(p) : static_cast<Extended>(p);
  if (!(tail > static_cast<Extended>(kQuantileClamp))) tail = kQuantileClamp;
  const Extended y = std::sqrt(-2.0L * std::log(tail));
  const Extended x = horner(kQuantileNumerator, y) / horner(kQuantileDenominator, y) - y;
  return static_cast<float>(upper ? -x : x);
}

float weibullCdf(float x, float scale, float shape, float xo) {
  if (x <= xo) return 0.0f;
  const Extended ratio = (static_cast<Extended>(x) - xo) / (static_cast<Extended>(scale) - xo);
  return static_cast<float>(1.0L - exp2Based(-power(ratio, shape)));
}

float weibullQuantile(float F, float scale, float shape, float xo) {
  const Extended logSurvival = -std::log(1.0L - static_cast<Extended>(F));
  const Extended spread = static_cast<Extended>(scale) - xo;
  return static_cast<float>(xo + spread * power(logSurvival, 1.0L / shape));
}

}  // namespace velmora
