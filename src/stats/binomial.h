// BINOMIAL: the fractional rank for samples too small for any order statistic
// to bound a percentile.
#pragma once

#include <cstdint>

namespace velmora {

// Finds a in [r, r + 1] with I_P(a, n - a + 1) = C (regularised incomplete
// beta) by bisection, to the relative tolerance tol on C, and sets result to
// Benard's plotting position (a - 0.3) / (n + 0.4), negative when a < 0.3.
// Returns false, with result -1, when the bisection stops at its pass cap
// without meeting the tolerance: no root in the bracket, no bound found.
// REQUIRES: 0 < P < 1, 0 < C < 1, n >= r + 1.
bool BINOMIAL(int16_t r, int16_t n, float P, float C, float tol, float& result);

}  // namespace velmora
