// The starts follow the usual reading of a probability plot with two
// modes: the failures fall on two lines, and the largest gap of ln t is
// where one hands over to the other. Each part's start is the Weibull of
// the moments of its ln t (the smallest extreme value: mean mu - gamma
// sigma, sd pi sigma / sqrt 6). Newton's method is that of the parametric
// fit: Levenberg's shift where the Hessian is not negative definite, step
// halving to Armijo's sufficient increase, the Newton decrement to stop.
#include "stats/two_weibull_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "stats/parametric_fit.h"

namespace velmora::stats {
namespace {

constexpr double kEulerGamma = 0.57721566490153286;
// The deciles of the failures as further splits.
constexpr double kSplitFractions[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
// EM steps from each start of the mixture: enough to let the modes sort the
// units, Newton takes it from there.
constexpr int kEmSteps = 10;
constexpr int kNewtonPasses = 200;
constexpr int kMaxHalvings = 60;
constexpr double kArmijo = 1e-4;
constexpr double kMaxStep = 2;
// A Newton decrement (the step's squared length in standard errors) this
// small is the top, as is one this small relative to the log-likelihood,
// which its sum over many units cannot resolve further.
constexpr double kConvergedDecrement = 1e-16;
constexpr double kRoundingGain = 1e-13;
constexpr double kStalledDecrement = 1e-9;
// The starts are screened on at most about this many rows (every k-th of
// each kind, weighted for the rows it stands for); the best two of their
// tops then climb the whole likelihood. 400 rows place a mode's top to a
// few hundredths of its standard errors, which two or three Newton passes
// on the whole take from there.
constexpr size_t kScreenRows = 400;
constexpr size_t kWholeClimbs = 2;
// A part whose ln t hardly spreads takes at least this sd.
constexpr double kMinPartSd = 0.05;

struct Point {
  double y;
  double weight;
};

// The failures' points on ln t, in order.
std::vector<Point> failurePoints(std::span<const Observation> rows) {
  std::vector<Point> points;
  for (const Observation& o : rows) {
    if (o.upper == kUnbounded) continue;
    const double y = o.lower > 0 ? 0.5 * (std::log(o.lower) + std::log(o.upper)) : std::log(o.upper);
    points.push_back({y, o.weight});
  }
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
  return points;
}

// (mu, ln shape) of the Weibull whose ln t has the moments of points[from, to).
std::pair<double, double> partStart(const std::vector<Point>& points, size_t from, size_t to) {
  double w = 0, m = 0;
  for (size_t i = from; i < to; ++i) {
    w += points[i].weight;
    m += points[i].weight * points[i].y;
  }
  m /= w;
  double v = 0;
  for (size_t i = from; i < to; ++i) v += points[i].weight * (points[i].y - m) * (points[i].y - m);
  const double sd = std::max(kMinPartSd, std::sqrt(v / w));
  const double sigma = sd * std::sqrt(6.0) / std::numbers::pi;
  return {m + kEulerGamma * sigma, -std::log(sigma)};
}

// Where the failures split: after index i - 1, for each start.
std::vector<size_t> splits(const std::vector<Point>& points) {
  std::vector<size_t> at;
  size_t gap = 1;
  for (size_t i = 1; i < points.size(); ++i)
    if (points[i].y - points[i - 1].y > points[gap].y - points[gap - 1].y) gap = i;
  at.push_back(gap);
  double total = 0;
  for (const Point& p : points) total += p.weight;
  for (double fraction : kSplitFractions) {
    double below = 0;
    size_t i = 0;
    while (i + 1 < points.size() && below + points[i].weight <= fraction * total)
      below += points[i++].weight;
    i = std::clamp<size_t>(i, 1, points.size() - 1);
    if (std::find(at.begin(), at.end(), i) == at.end()) at.push_back(i);
  }
  return at;
}

double dot(std::span<const double> a, std::span<const double> b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

// Newton's method from w; the top's point, iterations counted.
ParametricPoint climb(const TwoWeibullLikelihood& likelihood, std::vector<double>& w, int& iterations,
                      bool& converged) {
  const int k = likelihood.parameters();
  ParametricPoint e = likelihood.at(w);
  converged = false;
  std::vector<double> next(k);
  for (iterations = 1; iterations <= kNewtonPasses && std::isfinite(e.value); ++iterations) {
    std::vector<double> d = ascentStep(e.hessian, e.gradient);
    if (d.empty()) break;
    limitStep(d, kMaxStep);
    const double gain = dot(e.gradient, d);
    if (gain <= std::max(kConvergedDecrement, kRoundingGain * (1 + std::abs(e.value)))) {
      converged = true;
      break;
    }
    bool moved = false;
    double step = 1;
    for (int h = 0; !moved && h < kMaxHalvings; ++h, step /= 2) {
      for (int i = 0; i < k; ++i) next[i] = w[i] + step * d[i];
      const double v = likelihood.value(next);
      if (std::isfinite(v) && v >= e.value + kArmijo * step * gain) {
        w = next;
        e = likelihood.at(w);
        moved = true;
      }
    }
    if (!moved) {
      converged = gain <= kStalledDecrement;
      break;
    }
  }
  return e;
}

// Whether a top is a fit of two modes and not a mode shrunk away.
bool properTop(TwoWeibullModel model, const std::vector<double>& n, double largestTime) {
  for (int j : {0, 2}) {
    if (!(n[j + 1] <= kMaxModeShape) || !(n[j] <= kMaxModeScale * largestTime) || !(n[j] > 0)) return false;
  }
  if (model == TwoWeibullModel::Mixture && !(n[4] > kMinModeProportion && n[4] < 1 - kMinModeProportion))
    return false;
  return true;
}

// The mode of the smaller scale first: swaps the modes (and p for 1 - p).
void orderModes(TwoWeibullFit& fit) {
  if (fit.natural[0] <= fit.natural[2]) return;
  const int k = static_cast<int>(fit.working.size());
  std::vector<int> from = {2, 3, 0, 1, 4};
  std::vector<double> sign(k, 1.0);
  if (k == 5) sign[4] = -1;
  std::vector<double> working(k), covariance(k * k);
  for (int i = 0; i < k; ++i) working[i] = sign[i] * fit.working[from[i]];
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j)
      covariance[i * k + j] = sign[i] * sign[j] * fit.covariance[from[i] * k + from[j]];
  fit.working = std::move(working);
  fit.covariance = std::move(covariance);
  fit.natural = twoWeibullNatural(fit.model, fit.working);
}

}  // namespace

TwoWeibullFit fitTwoWeibull(const TwoWeibullLikelihood& likelihood) {
  TwoWeibullFit fit;
  fit.model = likelihood.model();
  const bool mixture = fit.model == TwoWeibullModel::Mixture;
  if (likelihood.failures() < kMinTwoModeFailures || failurePoints(likelihood.observations()).size() < 2) {
    fit.problem = "two failure modes need at least " + std::to_string(kMinTwoModeFailures) +
                  " failures at two or more times";
    return fit;
  }
  double largestTime = 0;
  for (const Observation& o : likelihood.observations())
    largestTime = std::max(largestTime, o.upper == kUnbounded ? o.lower : o.upper);
  // The starts climb a thinned likelihood; the best of its tops then climb
  // the whole one (which they are when it has few rows).
  const TwoWeibullLikelihood screen = likelihood.thinned(kScreenRows);
  const bool thinned = screen.observations().size() < likelihood.observations().size();
  const std::vector<Point> points = failurePoints(screen.observations());
  double failureWeight = 0;
  for (const Point& p : points) failureWeight += p.weight;
  struct Top {
    ParametricPoint point;
    std::vector<double> w;
    int iterations;
  };
  std::vector<Top> tops;
  for (size_t split : splits(points)) {
    ++fit.starts;
    const auto [mu1, s1] = partStart(points, 0, split);
    const auto [mu2, s2] = partStart(points, split, points.size());
    std::vector<double> w = {mu1, s1, mu2, s2};
    if (mixture) {
      double below = 0;
      for (size_t i = 0; i < split; ++i) below += points[i].weight;
      const double p = below / failureWeight;
      w.push_back(std::log(p / (1 - p)));
      for (int step = 0; step < kEmSteps && screen.expectationMaximisationStep(w); ++step) {
      }
    }
    int iterations = 0;
    bool converged = false;
    ParametricPoint top = climb(screen, w, iterations, converged);
    if (converged && properTop(fit.model, twoWeibullNatural(fit.model, w), largestTime))
      tops.push_back({std::move(top), w, iterations});
  }
  std::sort(tops.begin(), tops.end(),
            [](const Top& a, const Top& b) { return a.point.value > b.point.value; });
  if (thinned && tops.size() > kWholeClimbs) tops.resize(kWholeClimbs);
  double best = -kUnbounded;
  for (Top& t : tops) {
    if (thinned) {
      bool converged = false;
      t.point = climb(likelihood, t.w, t.iterations, converged);
      if (!converged) continue;
    }
    const std::vector<double> natural = twoWeibullNatural(fit.model, t.w);
    if (!(t.point.value > best) || !properTop(fit.model, natural, largestTime)) continue;
    std::vector<double> covariance = inverseInformation(t.point.hessian);
    if (covariance.empty()) continue;
    best = t.point.value;
    fit.working = t.w;
    fit.natural = natural;
    fit.logLikelihood = t.point.value;
    fit.covariance = std::move(covariance);
    fit.iterations = t.iterations;
  }
  if (fit.working.empty()) {
    fit.problem = "the likelihood of two failure modes has no maximum here";
    return fit;
  }
  orderModes(fit);
  return fit;
}

}  // namespace velmora::stats
