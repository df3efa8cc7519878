#include "stats/weibull_analysis.h"

#include <cmath>

#include "stats/extended.h"
#include "stats/stat_library.h"
#include "stats/weibull_pass_sums.h"

namespace velmora {
namespace {

// Two shape iterates this close count as converged.
constexpr Extended kShapeTolerance = 0.005L;
constexpr Extended kHalf = 0.5L;

}  // namespace

WeibullFit weibullGraphFit(const RegressionSums& s, float n, float xo) {
  WeibullFit fit;
  const Extended count = n;
  fit.shape = static_cast<float>((count * s.Syy - static_cast<Extended>(s.Sy) * s.Sy) /
                                 (count * s.Sxy - static_cast<Extended>(s.Sx) * s.Sy));
  fit.scale = static_cast<float>(
      std::exp((static_cast<Extended>(fit.shape) * s.Sx - s.Sy) / (count * fit.shape)) + xo);
  return fit;
}

std::optional<WeibullMoments> weibullMoments(float shape, float scale, float xo) {
  const float g1 = gammaFn(static_cast<float>(1 + 1 / static_cast<Extended>(shape)));
  const float g2 = gammaFn(static_cast<float>(1 + 2 / static_cast<Extended>(shape)));
  const Extended spread = static_cast<Extended>(g2) - static_cast<Extended>(g1) * g1;
  if (!std::isfinite(g1) || !std::isfinite(g2) || spread < 0) return std::nullopt;
  WeibullMoments moments;
  const Extended width = static_cast<Extended>(scale) - xo;
  moments.xmean = static_cast<float>(width * g1 + xo);
  moments.sigx = static_cast<float>(width * std::sqrt(spread));
  if (!std::isfinite(moments.xmean) || !std::isfinite(moments.sigx)) return std::nullopt;
  return moments;
}

WeibullMaxLikelihood weibullMaxLikelihood(std::span<const float> dataValues,
                                          std::span<const float> failures, float xo, float startShape,
                                          int maxPasses) {
  WeibullMaxLikelihood result;
  const Extended n = static_cast<Extended>(failures.size());
  const Extended S2 = failureLogSum(failures, xo);

  // t = |x| - xo and ln t are the same on every pass; only t^b changes.
  const WeibullPassTerms terms(dataValues, xo);

  float b = startShape;
  Extended S0 = 0;
  // The cap: a damped iteration that has not settled in 1000 passes is
  // reported as not converged, with its last shape.
  for (int pass = 1;; ++pass) {
    result.passes = pass;
    const WeibullPassSums sums = terms.sums(b);
    S0 = sums.S0;
    const Extended S1 = sums.S1;
    const float bOld = b;
    b = static_cast<float>(1 / (S1 / S0 - S2 / n));
    if (!std::isfinite(b)) return result;  // not valid
    if (std::fabs(static_cast<Extended>(b) - bOld) < kShapeTolerance) {
      result.converged = true;
      break;
    }
    if (pass >= maxPasses) break;
    b = static_cast<float>(kHalf * static_cast<Extended>(b) + kHalf * static_cast<Extended>(bOld));
  }
  result.shape = b;
  result.scale = static_cast<float>(std::pow(S0 / n, 1 / static_cast<Extended>(b)) + xo);
  result.valid = result.shape > 0 && std::isfinite(result.scale);
  return result;
}

ProbabilityPaper weibullPaper(float scale, float shape, float xo) {
  ProbabilityPaper paper;
  paper.ordinate = [](float F) { return std::log(-std::log(1.0L - F)); };
  paper.line = [=](float F) {
    return std::log(static_cast<Extended>(weibullQuantile(F, scale, shape, xo)) - xo);
  };
  paper.natural = [=](Extended u) { return std::exp(u) + xo; };
  return paper;
}

}  // namespace velmora
