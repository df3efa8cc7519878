// Maximum likelihood of a normal distribution from n failures and a set of
// suspended units, by Newton-Raphson on the log-likelihood (Normal on x,
// Lognormal on ln(x - xo)).
#pragma once

#include <span>

namespace velmora {

// Iterations before the fit gives up.
inline constexpr int kMaxNewtonIterations = 1000;

struct CensoredNormalFit {
  float mu = 0;
  float sigma = 0;
  int iterations = 0;
  bool converged = false;
  bool valid = false;  // false: the iteration left the range of numbers
};

// Starts from (mu0, sigma0) with the failures' mean m and spread sf (divisor
// n) and the suspension values on the fit's scale; stops when sigma/mu moves
// by less than 0.005. A step that would take sigma to 0 or below is halved
// until it does not, so the iteration stays on the side where the
// likelihood is defined. REQUIRES: sigma0 > 0.
CensoredNormalFit censoredNormalFit(std::span<const long double> suspensions, float n, float m, float sf,
                                    float mu0, float sigma0, int maxIterations = kMaxNewtonIterations);

}  // namespace velmora
