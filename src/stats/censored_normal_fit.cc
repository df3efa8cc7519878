// The log-likelihood of n failures x and suspensions T under N(mu, sigma),
// with z = (T - mu)/sigma and the hazard h = phi(z) / (1 - Phi(z)): the
// gradient (times sigma/n) is g1 = S1/n + d and g2 = q - 1 + S2/n, the
// negated Hessian (times sigma/n) H11 = (S3/n + 1)/sigma,
// H12 = (2d + S4/n)/sigma, H22 = (3q - 1 + S5/n)/sigma, where
// d = (m - mu)/sigma, q = (sf^2 + (m - mu)^2)/sigma^2 and S1..S5 sum h, z h,
// h (h - z), z h (h - z) + h and z (2h + z h (h - z)) over the suspensions.
#include "stats/censored_normal_fit.h"

#include <cmath>

#include "stats/extended.h"
#include "stats/stat_library.h"

namespace velmora {
namespace {

constexpr long double kRatioTolerance = 0.005L;
// Each halving brings sigma + step closer to sigma > 0; 64 halvings shrink a
// step by 1.8E+19, more than any finite ratio of step to sigma in a single.
constexpr int kMaxHalvings = 64;

float single(Extended value) { return static_cast<float>(value); }

bool finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

CensoredNormalFit censoredNormalFit(std::span<const long double> suspensions, float n, float m, float sf,
                                    float mu0, float sigma0, int maxIterations) {
  CensoredNormalFit fit;
  float mu = mu0;
  float sigma = sigma0;
  const Extended count = n;
  // The cap: an iteration that has not settled in 1000 steps is reported as
  // not converged, with its last iterate.
  for (int k = 1;; ++k) {
    fit.iterations = k;
    const float v = single(static_cast<Extended>(sigma) / mu);
    float S1 = 0, S2 = 0, S3 = 0, S4 = 0, S5 = 0;
    for (Extended T : suspensions) {
      const float z = single((T - mu) / sigma);
      const float h =
          single(static_cast<Extended>(normalPdf(z)) / (1 - static_cast<Extended>(normalCdf(z))));
      const Extended Z = z, H = h;
      S1 = single(S1 + H);
      S2 = single(S2 + Z * H);
      S3 = single(S3 + H * (H - Z));
      S4 = single(S4 + Z * H * (H - Z) + H);
      S5 = single(S5 + Z * (2 * H + Z * H * (H - Z)));
    }
    const Extended offset = static_cast<Extended>(m) - mu;
    const float d = single(offset / sigma);
    const float q =
        single((static_cast<Extended>(sf) * sf + offset * offset) / (static_cast<Extended>(sigma) * sigma));
    const float H11 = single((S3 / count + 1) / sigma);
    const float H12 = single((2 * static_cast<Extended>(d) + S4 / count) / sigma);
    const float H22 = single((3 * static_cast<Extended>(q) - 1 + S5 / count) / sigma);
    const float g1 = single(S1 / count + d);
    const float g2 = single(static_cast<Extended>(q) - 1 + S2 / count);
    const float D = single(static_cast<Extended>(H11) * H22 - static_cast<Extended>(H12) * H12);
    Extended muStep = (static_cast<Extended>(H22) * g1 - static_cast<Extended>(H12) * g2) / D;
    Extended sigmaStep = (static_cast<Extended>(H11) * g2 - static_cast<Extended>(H12) * g1) / D;
    if (!std::isfinite(muStep) || !std::isfinite(sigmaStep)) return fit;  // not valid
    for (int halving = 0; sigma + sigmaStep <= 0; ++halving) {
      if (halving == kMaxHalvings) return fit;
      muStep /= 2;
      sigmaStep /= 2;
    }
    mu = single(mu + muStep);
    sigma = single(sigma + sigmaStep);
    fit.mu = mu;
    fit.sigma = sigma;
    if (!finite(mu, sigma)) return fit;
    if (std::fabs(static_cast<Extended>(sigma) / mu - v) < kRatioTolerance) {
      fit.converged = true;
      break;
    }
    if (k >= maxIterations) break;
  }
  fit.valid = sigma > 0;
  return fit;
}

}  // namespace velmora
