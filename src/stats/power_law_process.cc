// Crow-AMSAA: L. H. Crow, "Reliability analysis for complex, repairable
// systems" (1974), the estimates and the chi-square bounds of beta. Duane:
// J. T. Duane, "Learning curve approach to reliability monitoring" (1964).
// The Laplace test: Cox & Lewis, The Statistical Analysis of Series of
// Events (1966). Several systems at once: the likelihood of independent
// power-law processes each observed on (0, T_k], as in Rigdon & Basu,
// Statistical Methods for the Reliability of Repairable Systems (2000).
#include "stats/power_law_process.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/chi_square.h"
#include "stats/standard_normal.h"

namespace velmora::stats {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The z of two-sided bounds at `confidence`.
double twoSidedZ(double confidence) { return normalQuantile(0.5 + confidence / 2); }

// exp(ln x -+ z se): Wald bounds of a positive value on the log scale, its
// standard error by the delta method.
BoundedValue logWald(double estimate, double seLog, double z) {
  if (!std::isfinite(seLog)) return {estimate, kNaN, kNaN, kNaN, {}};
  return {estimate, estimate * seLog, estimate * std::exp(-z * seLog), estimate * std::exp(z * seLog), {}};
}

// Shape and log-scale equation of the fleet: the score in the shape with the
// scale profiled out, N/b + S - N sum T^b ln T / sum T^b, with the ends taken
// relative to the longest so that T^b cannot overflow. Strictly decreasing
// in b.
double fleetShapeScore(double b, double n, double sumLogFailures, const std::vector<double>& logEnds,
                       double logLongest) {
  long double weights = 0, weightedLogs = 0;
  for (double l : logEnds) {
    const long double w = std::exp(b * (l - logLongest));
    weights += w;
    weightedLogs += w * l;
  }
  return n / b + sumLogFailures - n * static_cast<double>(weightedLogs / weights);
}

}  // namespace

double powerLawCumulativeMtbf(double lambda, double beta, double t) {
  return std::pow(t, 1 - beta) / lambda;
}

double powerLawInstantaneousMtbf(double lambda, double beta, double t) {
  return powerLawCumulativeMtbf(lambda, beta, t) / beta;
}

CrowAmsaaFit fitCrowAmsaa(const std::vector<double>& times, double end, bool timeTerminated,
                          double confidence) {
  CrowAmsaaFit fit;
  const double n = static_cast<double>(times.size());
  fit.failures = times.size();
  fit.end = end;
  fit.timeTerminated = timeTerminated;
  long double sumLogs = 0;
  for (double t : times) sumLogs += std::log(end / t);
  const double beta = n / static_cast<double>(sumLogs);
  const double lambda = n / std::pow(end, beta);
  const double alpha = 1 - confidence;
  const double df = timeTerminated ? 2 * n : 2 * (n - 1);
  // The standard error from the observed information, beta / sqrt(n).
  fit.beta = {beta,
              beta / std::sqrt(n),
              beta * chiSquareQuantile(alpha / 2, df) / (2 * n),
              beta * chiSquareQuantile(1 - alpha / 2, df) / (2 * n),
              {}};
  const double z = twoSidedZ(confidence);
  // The observed information of (ln lambda, beta) at the estimate is
  // n [[1, ln T], [ln T, 1/beta^2 + ln^2 T]], determinant n^2 / beta^2.
  const double logEnd = std::log(end);
  fit.lambda = logWald(lambda, std::sqrt(1 / n + beta * beta * logEnd * logEnd / n), z);
  fit.cumulativeMtbf = logWald(powerLawCumulativeMtbf(lambda, beta, end), std::sqrt(1 / n), z);
  fit.instantaneousMtbf = logWald(powerLawInstantaneousMtbf(lambda, beta, end), std::sqrt(2 / n), z);
  return fit;
}

DuaneFit fitDuane(const std::vector<double>& times, double end) {
  // Centred sums keep the digits of a slope over clustered log times.
  const size_t n = times.size();
  long double meanX = 0, meanY = 0;
  for (size_t i = 0; i < n; ++i) {
    meanX += std::log(times[i]);
    meanY += std::log(times[i] / static_cast<double>(i + 1));
  }
  meanX /= n;
  meanY /= n;
  long double sxx = 0, sxy = 0;
  for (size_t i = 0; i < n; ++i) {
    const long double dx = std::log(times[i]) - meanX;
    sxx += dx * dx;
    sxy += dx * (std::log(times[i] / static_cast<double>(i + 1)) - meanY);
  }
  DuaneFit fit;
  fit.alpha = static_cast<double>(sxy / sxx);
  const double intercept = static_cast<double>(meanY) - fit.alpha * static_cast<double>(meanX);
  fit.A = std::exp(-intercept);
  fit.cumulativeMtbf = std::pow(end, fit.alpha) / fit.A;
  fit.instantaneousMtbf =
      fit.alpha < 1 ? fit.cumulativeMtbf / (1 - fit.alpha) : std::numeric_limits<double>::infinity();
  return fit;
}

TargetTimes growthTargetTimes(double a, double c, double target) {
  if (!(a > 0)) return {};
  // t^a / c = M, and for the instantaneous MTBF t^a / (c (1 - a)) = M.
  TargetTimes times;
  times.cumulative = std::pow(target * c, 1 / a);
  if (a < 1) times.instantaneous = std::pow(target * c * (1 - a), 1 / a);
  return times;
}

LaplaceTest laplaceTrendTest(const std::vector<double>& times, double end, bool timeTerminated) {
  const size_t m = timeTerminated ? times.size() : times.size() - 1;
  long double sum = 0;
  for (size_t i = 0; i < m; ++i) sum += times[i];
  const double md = static_cast<double>(m);
  LaplaceTest test;
  test.statistic = (static_cast<double>(sum) / md - end / 2) / (end * std::sqrt(1 / (12 * md)));
  test.p = 2 * normalCdf(-std::abs(test.statistic));
  return test;
}

PowerLawFleetFit fitPowerLawFleet(const std::vector<std::vector<double>>& failureTimes,
                                  const std::vector<double>& ends, double confidence) {
  PowerLawFleetFit fit;
  long double sumLogFailures = 0;
  for (const std::vector<double>& system : failureTimes) {
    fit.failures += system.size();
    for (double t : system) sumLogFailures += std::log(t);
  }
  if (fit.failures == 0 || ends.empty()) return fit;
  std::vector<double> logEnds;
  for (double e : ends) logEnds.push_back(std::log(e));
  const double logLongest = *std::max_element(logEnds.begin(), logEnds.end());
  const double n = static_cast<double>(fit.failures);
  const double s = static_cast<double>(sumLogFailures);
  auto score = [&](double b) { return fleetShapeScore(b, n, s, logEnds, logLongest); };
  // The score falls from +inf; it stays above 0 for every shape only when
  // all failures sit at the longest end (the likelihood grows without end).
  // Bisection on ln b over [1e-8, 1e8]: 200 halvings of a width of 37 reach
  // the spacing of doubles long before the cap.
  double lo = std::log(1e-8), hi = std::log(1e8);
  if (!(score(std::exp(hi)) < 0)) return fit;
  for (int pass = 0; pass < 200 && hi - lo > 1e-15 * std::max(1.0, std::abs(lo)); ++pass) {
    const double mid = (lo + hi) / 2;
    (score(std::exp(mid)) > 0 ? lo : hi) = mid;
  }
  const double b = std::exp((lo + hi) / 2);
  long double sumPowers = 0;
  for (double l : logEnds) sumPowers += std::exp(b * (l - logLongest));
  // scale^b = sum T^b / N.
  const double logScale = logLongest + (std::log(static_cast<double>(sumPowers)) - std::log(n)) / b;
  // Observed information of (b, ln scale), with w_k = (T_k/scale)^b summing
  // to N and a_k = ln T_k - ln scale: [[N/b^2 + sum w a^2, -b sum w a],
  // [-b sum w a, b^2 N]].
  long double swa = 0, swaa = 0;
  for (double l : logEnds) {
    const long double a = l - logScale;
    const long double w = std::exp(b * a);
    swa += w * a;
    swaa += w * a * a;
  }
  const double jbb = n / (b * b) + static_cast<double>(swaa);
  const double jbs = -b * static_cast<double>(swa);
  const double jss = b * b * n;
  const double det = jbb * jss - jbs * jbs;
  fit.converged = det > 0;
  fit.varShape = jss / det;
  fit.covShapeLogScale = -jbs / det;
  fit.varLogScale = jbb / det;
  const double z = twoSidedZ(confidence);
  fit.shape = logWald(b, std::sqrt(fit.varShape) / b, z);
  fit.scale = logWald(std::exp(logScale), std::sqrt(fit.varLogScale), z);
  fit.logLikelihood = n * std::log(b) - n * b * logScale + (b - 1) * s - n;
  return fit;
}

BoundedValue powerLawMeanCumulative(const PowerLawFleetFit& fit, double t, double confidence) {
  // ln M = b (ln t - ln scale): gradient (ln t - ln scale, -b).
  const double b = fit.shape.estimate;
  const double d = std::log(t) - std::log(fit.scale.estimate);
  const double var = d * d * fit.varShape - 2 * d * b * fit.covShapeLogScale + b * b * fit.varLogScale;
  return logWald(std::exp(b * d), std::sqrt(var), twoSidedZ(confidence));
}

}  // namespace velmora::stats
