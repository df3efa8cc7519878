/*
 * Carries mu and sigma of ln(x - xo) back to x, computing in Extended and rounding to float.
 */
#include "stats/lognormal_analysis.h"

#include <cmath>

#include "stats/extended.h"
#include "stats/stat_library.h"

namespace velmora {
namespace {}  // namespace

std::optional<LognormalMoments> lognormalMoments(float mu, float sigma) {
  const float c = static_cast<float>(std::sqrt(std::exp(static_cast<Extended>(sigma) * sigma) - 1));
  LognormalMoments moments;
  // c * c + 1 restores exp(sigma^2), so M is exp(mu + sigma^2 / 2): mu 0, sigma 1 give c 1.31, M
  // 1.65, S 2.16.
  moments.M =
      static_cast<float>(std::exp(static_cast<Extended>(mu)) * std::sqrt(static_cast<Extended>(c) * c + 1));
  moments.S = static_cast<float>(static_cast<Extended>(c) * moments.M);
  // M > 0 also refuses a mean that underflowed to 0.
  if (!std::isfinite(c) || !std::isfinite(moments.M) || !std::isfinite(moments.S) || !(moments.M > 0)) {
    return std::nullopt;
  }
  return moments;
}

// With ln M = mu + sigma^2 / 2 this is Phi(sigma / 2) whatever mu: 0.69 at sigma 1.
float lognormalMeanFraction(float M, float mu, float sigma) {
  return normalCdf(static_cast<float>((std::log(static_cast<Extended>(M)) - mu) / sigma));
}

ProbabilityPaper lognormalPaper(float mu, float sigma, float xo) {
  ProbabilityPaper paper;
  paper.ordinate = [](float F) { return static_cast<Extended>(screenNormalQuantile(F)); };
  paper.line = [=](float F) {
    return static_cast<Extended>(mu) + static_cast<Extended>(sigma) * screenNormalQuantile(F);
  };
  paper.natural = [=](Extended u) { return std::exp(u) + xo; };
  return paper;
}

}  // namespace velmora
