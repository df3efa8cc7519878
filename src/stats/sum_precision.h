// Whether the single-precision regression sums of a probability paper keep
// the digits of the line and of the correlation coefficient they define. The
// sums are rounded to single once; their centred forms n Sxx - Sx^2,
// n Syy - Sy^2 and n Sxy - Sx Sy then cancel nearly all of their digits when
// the points' x (ln(x - xo) on the log papers) spread by a small fraction of
// their size, as on tight data (a spread under about 1 % of the mean). The
// correlation and the line are then noise.
//
// The test has two stages: a bound on the rounding, cheap, clears nearly
// every sample; where it cannot, the centred sums and the cc are taken again
// in double precision about the points' means and compared.
#pragma once

#include <cstdint>
#include <span>

#include "stats/life_scale.h"
#include "stats/regression_sums.h"

namespace velmora {

// Largest relative error of a centred sum that still leaves the line's digits.
inline constexpr double kCentredSumTolerance = 1e-2;

// Largest distance of the cc from the single sums from the cc of the same
// points in double precision: the screens print the cc to four decimals.
inline constexpr double kCorrelationTolerance = 5e-4;

// True when the rounding of the sums' singles cannot move their centred sums
// n Sxx - Sx^2 and n Sxy - Sx Sy by kCentredSumTolerance / 10 of themselves.
bool roundingIsHarmless(const RegressionSums& sums, int16_t n);

// A bound on the distance of correlationCoefficient(sums, n) from the cc of
// the exact sums that the singles were rounded from; infinity where the
// bound cannot keep the centred sums from zero (or cc is undefined).
double correlationErrorBound(const RegressionSums& sums, int16_t n);

// True when the rounding bounds alone clear the single sums: roundingIsHarmless
// and a cc, where it is defined, within kCorrelationTolerance of the exact.
bool roundingBoundsClear(const RegressionSums& sums, int16_t n);

// True when the centred sums from the single sums agree with the same sums in
// double precision (the points' values at xo on `scale`, and their
// ordinates y) to kCentredSumTolerance. REQUIRES: values and y of equal
// length n >= 2, values above xo on a log scale.
bool centredSumsAgree(const RegressionSums& sums, std::span<const float> values, float xo,
                      std::span<const double> y, LifeScale scale);

// The cc of the points in double precision, from their centred sums about
// the means; nullopt where the x or the y do not spread. Same REQUIRES.
std::optional<double> doubleCorrelation(std::span<const float> values, float xo, std::span<const double> y,
                                        LifeScale scale);

// True when the single sums of the points (n of them: the length of values
// and y) serve: their cc, where it is defined and so printed, lies within
// kCorrelationTolerance of the cc in double precision and their centred sums
// keep the line's digits. Either the rounding bounds settle it, or the
// double sums do. Same REQUIRES.
bool sumsKeepDigits(const RegressionSums& sums, std::span<const float> values, float xo,
                    std::span<const double> y, LifeScale scale);

}  // namespace velmora
