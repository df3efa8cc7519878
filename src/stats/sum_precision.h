// Whether the single-precision regression sums of a probability paper keep
// the digits of the line they define. The sums are rounded to single once;
// their centred forms n Sxx - Sx^2 and n Sxy - Sx Sy then cancel nearly all
// of their digits when the points' x (ln(x - xo) on the log papers) spread by
// a small fraction of their size, as on tight data (a spread under about 1 %
// of the mean). The correlation and the line are then noise.
//
// The test has two stages: a bound on the rounding, cheap, clears nearly
// every sample; where it cannot, the centred sums are taken again in double
// precision about the points' means and compared.
#pragma once

#include <cstdint>
#include <span>

#include "stats/life_scale.h"
#include "stats/regression_sums.h"

namespace velmora {

// Largest relative error of a centred sum that still leaves the line's digits.
inline constexpr double kCentredSumTolerance = 1e-2;

// True when the rounding of the sums' singles cannot move their centred sums
// by kCentredSumTolerance / 10 of themselves: no second look needed.
bool roundingIsHarmless(const RegressionSums& sums, int16_t n);

// True when the centred sums from the single sums agree with the same sums in
// double precision (the points' values at xo on `scale`, and their
// ordinates y) to kCentredSumTolerance. REQUIRES: values and y of equal
// length n >= 2, values above xo on a log scale.
bool centredSumsAgree(const RegressionSums& sums, std::span<const float> values, float xo,
                      std::span<const double> y, LifeScale scale);

}  // namespace velmora
