#include "stats/exact_moments.h"

#include <cmath>

namespace velmora {

std::optional<ExactMoments> exactMoments(LifeScale scale, double xo, double mu, double sigma) {
  ExactMoments m;
  if (!scale.logValues) {
    m.xmean = mu;
    m.sigx = sigma;
  } else if (!scale.extremeValue()) {
    const double s2 = sigma * sigma;
    m.xmean = std::exp(mu + s2 / 2) + xo;
    m.sigx = std::exp(mu + s2 / 2) * std::sqrt(std::expm1(s2));
  } else {
    // Through the shape and the 63.2 % point as the fit reports them.
    const double shape = 1 / sigma;
    const double width = (std::exp(mu) + xo) - xo;
    const double g1 = std::tgamma(1 + 1 / shape);
    const double g2 = std::tgamma(1 + 2 / shape);
    m.xmean = width * g1 + xo;
    m.sigx = width * std::sqrt(g2 - g1 * g1);
  }
  m.covx = m.sigx / m.xmean;
  if (!std::isfinite(m.xmean) || !std::isfinite(m.sigx) || !std::isfinite(m.covx)) return std::nullopt;
  return m;
}

}  // namespace velmora
