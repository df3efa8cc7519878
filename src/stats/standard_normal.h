// The standard normal distribution: its distribution function, the log of
// each tail, and its quantile, accurate to double precision in both tails.
#pragma once

namespace velmora::stats {

// Phi(z), the probability below z.
double normalCdf(double z);
// ln(1 - Phi(z)), the log of the probability above z, also far in the tail.
double normalLogSurvival(double z);
// ln phi(z), the log density.
double normalLogDensity(double z);
// The z with Phi(z) = p, for 0 < p < 1 (-inf at 0, +inf at 1, NaN outside):
// the one double-precision normal quantile (the screens keep their own
// single-precision approximation, screenNormalQuantile in stat_library.h).
double normalQuantile(double p);

}  // namespace velmora::stats
