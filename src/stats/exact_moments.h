// The mean, standard deviation and coefficient of variation of x under an
// exact fit of the screens' three distributions, in double precision.
#pragma once

#include <optional>

#include "stats/life_scale.h"

namespace velmora {

struct ExactMoments {
  double xmean = 0;
  double sigx = 0;
  double covx = 0;
};

// The moments of x when y = ln(x - xo) (or x itself) is mu + sigma Z, Z of
// the scale's family; nothing when they are not finite. For Weibull the
// shape is 1 / sigma and the 63.2 % point e^mu + xo.
std::optional<ExactMoments> exactMoments(LifeScale scale, double xo, double mu, double sigma);

}  // namespace velmora
