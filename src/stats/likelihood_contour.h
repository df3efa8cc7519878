// The contour of a two-parameter fit's likelihood region
// {theta : 2 (l_top - l(theta)) <= level}, traced around the top.
#pragma once

#include <array>
#include <vector>

#include "stats/parametric_fit.h"
#include "stats/parametric_likelihood.h"

namespace velmora::stats {

// Points of the region's edge in natural parameters (the row's order), at
// `points` angles around the top on the scale of the fit's covariance; a
// ray that meets no edge (an open region) is left out. Empty for a row
// without two parameters. REQUIRES: fit of likelihood without a problem.
std::vector<std::array<double, 2>> likelihoodContour(const ParametricLikelihood& likelihood,
                                                     const ParametricFit& fit, double level, int points);

}  // namespace velmora::stats
