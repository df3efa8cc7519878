// The shared-shape fit climbs the joint likelihood of (s, m_1 .. m_k) on the
// working scale by Newton steps, its Hessian the groups' 2 x 2 blocks
// bordered by the shared row. The overlap of the likelihood regions is
// decided by the smallest, over theta, of the largest group deviance: the
// regions at level c meet exactly when that minimum is at most c. The
// largest deviance is a maximum of smooth functions, so it has a kink where
// two are equal; the Nelder-Mead simplex (Nelder and Mead 1965, with the
// standard coefficients 1, 2, 1/2, 1/2) does not need its derivatives.
#include "stats/group_fits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/chi_square.h"
#include "stats/parametric_likelihood.h"

namespace velmora::stats {
namespace {

// The joint Newton climb converges quadratically from the per-group tops;
// 200 passes leave room for the halvings of a poor start.
constexpr int kSharedPassCap = 200;
constexpr int kMaxHalvings = 60;
// A Newton decrement below this is the top to rounding.
constexpr double kSharedConverged = 1e-14;
// Simplex passes per run, and fresh simplices around the best point: the
// kink can stall a simplex short of the minimum, and a new one around its
// best point moves on. A run that gains nothing quarters the next simplex;
// the search ends once it is below 1e-9 of the first (15 such runs), where
// the deviance no longer moves in its reported digits, or after 40 runs.
constexpr int kSimplexPassCap = 4000;
constexpr int kSimplexRestarts = 40;
constexpr double kSimplexTolerance = 1e-13;
constexpr double kSimplexSmallest = 1e-9;

double deviancesMax(std::span<const ParametricLikelihood> groups, std::span<const ParametricFit> fits,
                    std::span<const double> w) {
  double largest = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    const double l = groups[g].value(w);
    if (!std::isfinite(l)) return std::numeric_limits<double>::infinity();
    largest = std::max(largest, 2 * (fits[g].logLikelihood - l));
  }
  return largest;
}

// The minimum of f over k working parameters from `start`: {point, value}.
template <class F>
std::pair<std::vector<double>, double> simplexMinimum(F f, std::vector<double> start, double size) {
  const size_t k = start.size();
  double best = f(start);
  const double smallest = size * kSimplexSmallest;
  for (int run = 0; run < kSimplexRestarts; ++run) {
    std::vector<std::vector<double>> p(k + 1, start);
    std::vector<double> v(k + 1, best);
    for (size_t i = 0; i < k; ++i) {
      p[i + 1][i] += size;
      v[i + 1] = f(p[i + 1]);
    }
    for (int pass = 0; pass < kSimplexPassCap; ++pass) {
      std::vector<size_t> order(k + 1);
      for (size_t i = 0; i <= k; ++i) order[i] = i;
      std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
      const size_t lo = order[0], hi = order[k], second = order[k - 1];
      if (v[hi] - v[lo] <= kSimplexTolerance * (1 + std::abs(v[lo]))) break;
      std::vector<double> centre(k, 0);
      for (size_t i = 0; i <= k; ++i)
        if (i != hi)
          for (size_t j = 0; j < k; ++j) centre[j] += p[i][j] / k;
      auto along = [&](double t) {
        std::vector<double> x(k);
        for (size_t j = 0; j < k; ++j) x[j] = centre[j] + t * (p[hi][j] - centre[j]);
        return x;
      };
      std::vector<double> reflected = along(-1);
      const double vr = f(reflected);
      if (vr < v[lo]) {
        std::vector<double> expanded = along(-2);
        const double ve = f(expanded);
        if (ve < vr) p[hi] = expanded, v[hi] = ve;
        else p[hi] = reflected, v[hi] = vr;
      } else if (vr < v[second]) {
        p[hi] = reflected, v[hi] = vr;
      } else {
        std::vector<double> contracted = along(vr < v[hi] ? -0.5 : 0.5);
        const double vc = f(contracted);
        if (vc < std::min(vr, v[hi])) {
          p[hi] = contracted, v[hi] = vc;
        } else {
          for (size_t i = 0; i <= k; ++i) {
            if (i == lo) continue;
            for (size_t j = 0; j < k; ++j) p[i][j] = p[lo][j] + 0.5 * (p[i][j] - p[lo][j]);
            v[i] = f(p[i]);
          }
        }
      }
    }
    const size_t lo = static_cast<size_t>(std::min_element(v.begin(), v.end()) - v.begin());
    const bool improved = v[lo] < best - kSimplexTolerance * (1 + std::abs(best));
    if (v[lo] <= best) {
      best = v[lo];
      start = p[lo];
    }
    size /= improved ? 1 : 4;
    if (size < smallest) break;
  }
  return {start, best};
}

// One shape for all groups: the working parameter `shared` common, the other
// one each; from the per-group tops. Nothing when the climb fails.
std::optional<SharedShapeFit> fitSharedShape(std::span<const ParametricLikelihood> groups,
                                             std::span<const ParametricFit> fits, int shared) {
  const size_t k = groups.size();
  const int own = 1 - shared;
  // x = (s, m_1 .. m_k).
  std::vector<double> x(k + 1, 0);
  for (size_t g = 0; g < k; ++g) {
    x[0] += fits[g].working[shared] / k;
    x[g + 1] = fits[g].working[own];
  }
  auto pointOf = [&](const std::vector<double>& at, size_t g) {
    std::vector<double> w(2);
    w[shared] = at[0];
    w[own] = at[g + 1];
    return w;
  };
  auto value = [&](const std::vector<double>& at) {
    double sum = 0;
    for (size_t g = 0; g < k; ++g) sum += groups[g].value(pointOf(at, g));
    return std::isfinite(sum) ? sum : -std::numeric_limits<double>::infinity();
  };
  SharedShapeFit result;
  const size_t n = k + 1;
  double current = value(x);
  bool converged = false;
  for (int pass = 1; pass <= kSharedPassCap && std::isfinite(current); ++pass) {
    result.iterations = pass;
    std::vector<double> gradient(n, 0), hessian(n * n, 0);
    for (size_t g = 0; g < k; ++g) {
      const ParametricPoint e = groups[g].at(pointOf(x, g));
      const size_t m = g + 1;
      gradient[0] += e.gradient[shared];
      gradient[m] += e.gradient[own];
      hessian[0] += e.hessian[shared * 2 + shared];
      hessian[m * n + m] += e.hessian[own * 2 + own];
      hessian[m] += e.hessian[shared * 2 + own];
      hessian[m * n] += e.hessian[own * 2 + shared];
    }
    const std::vector<double> d = ascentStep(hessian, gradient);
    if (d.empty()) break;
    double gain = 0;
    for (size_t i = 0; i < n; ++i) gain += gradient[i] * d[i];
    if (gain <= kSharedConverged * (1 + std::abs(current))) {
      converged = true;
      break;
    }
    bool moved = false;
    double step = 1;
    for (int h = 0; h < kMaxHalvings && !moved; ++h, step /= 2) {
      std::vector<double> next(n);
      for (size_t i = 0; i < n; ++i) next[i] = x[i] + step * d[i];
      const double v = value(next);
      if (v >= current) {
        x = next;
        current = v;
        moved = true;
      }
    }
    if (!moved) {
      converged = gain <= 1e-8 * (1 + std::abs(current));
      break;
    }
  }
  if (!converged || !std::isfinite(current)) return std::nullopt;
  result.logLikelihood = current;
  for (size_t g = 0; g < k; ++g)
    result.natural.push_back(naturalParameters(groups[g].row(), pointOf(x, g)));
  return result;
}

}  // namespace

double chiSquareUpperTail(double statistic, int df) {
  if (!(statistic > 0)) return 1;
  return regularizedGammaQ(df / 2.0, statistic / 2);
}

bool likelihoodRegionsOverlap(const DistributionEntry& row, double minMaxDeviance, double confidence) {
  return minMaxDeviance <= chiSquareQuantile(confidence, static_cast<double>(row.parameters.size()));
}

GroupFitComparison compareGroupFits(const DistributionEntry& row, double location,
                                    std::span<const std::vector<Observation>> groups) {
  GroupFitComparison out;
  const size_t k = groups.size();
  if (k < 2) {
    out.problem = "two groups or more are needed";
    return out;
  }
  std::vector<ParametricLikelihood> likelihoods;
  std::vector<Observation> all;
  for (size_t g = 0; g < k; ++g) {
    likelihoods.emplace_back(row, location, groups[g]);
    all.insert(all.end(), groups[g].begin(), groups[g].end());
    const ParametricLikelihood& l = likelihoods.back();
    out.groups.push_back(l.problem().empty() ? fitParametric(l) : ParametricFit{});
    if (!l.problem().empty()) out.groups.back().problem = l.problem();
    if (!out.groups.back().problem.empty() && out.problem.empty()) {
      out.problem = out.groups.back().problem;
      out.problemGroup = g;
    }
  }
  if (!out.problem.empty()) return out;
  const ParametricLikelihood pooled(row, location, all);
  out.pooled = fitParametric(pooled);
  if (!out.pooled.problem.empty()) {
    out.problem = "all groups together: " + out.pooled.problem;
    out.problemGroup = k;
    return out;
  }
  const int p = static_cast<int>(row.parameters.size());
  double separate = 0;
  for (const ParametricFit& f : out.groups) separate += f.logLikelihood;
  const double lr = 2 * (separate - out.pooled.logLikelihood);
  out.equalParameters = {std::max(0.0, lr), static_cast<int>(k - 1) * p, 1};
  out.equalParameters.p = chiSquareUpperTail(out.equalParameters.statistic, out.equalParameters.df);
  if (p == 2) {
    // The shape: the row's spread where it is a location-scale one, else
    // its first parameter (Gamma's shape).
    const int shared =
        row.locationScaleModel && row.locationScaleMap.sIndex >= 0 ? row.locationScaleMap.sIndex : 0;
    out.sharedShape = fitSharedShape(likelihoods, out.groups, shared);
    if (out.sharedShape) {
      const double s = 2 * (separate - out.sharedShape->logLikelihood);
      out.equalShape = LikelihoodRatioTest{std::max(0.0, s), static_cast<int>(k - 1), 1};
      out.equalShape->p = chiSquareUpperTail(out.equalShape->statistic, out.equalShape->df);
    }
  }
  // The simplex starts between the tops, its size the tops' spread.
  std::vector<double> start(p, 0);
  double spread = 0;
  for (const ParametricFit& f : out.groups)
    for (int i = 0; i < p; ++i) start[i] += f.working[i] / k;
  for (const ParametricFit& f : out.groups)
    for (int i = 0; i < p; ++i) spread = std::max(spread, std::abs(f.working[i] - start[i]));
  const auto [point, value] =
      simplexMinimum([&](std::span<const double> w) { return deviancesMax(likelihoods, out.groups, w); },
                     start, std::max(spread, 0.01));
  out.minMaxDeviance = value;
  out.minMaxPoint = naturalParameters(row, point);
  return out;
}

}  // namespace velmora::stats
