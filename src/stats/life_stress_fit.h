// Accelerated life tests: the location mu of a location-scale life model
// (ln of the Weibull scale, of the Lognormal median, of the Exponential
// mean) as a straight line in a term of the stress S, with one sigma at
// every stress, fitted by maximum likelihood with the same censored terms as
// the one-sample fit. The life-stress relations for the life L = e^mu:
//   power      L = a S^n                 mu = ln a + n ln S
//   arrhenius  L = b e^(a / S)           mu = ln b + a / S
//   eyring     L = (1 / S) e^-(c - a/S)  mu = -c + a / S - ln S
// Also the fit of one location per stress level with a common sigma, and
// the likelihood-ratio test of that common sigma against each level's own.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "stats/life_data.h"
#include "stats/likelihood_bounds.h"
#include "stats/location_scale_fit.h"
#include "stats/location_scale_model.h"
#include "stats/reported_parameters.h"

namespace velmora::stats {

enum class LifeStress { Power, Arrhenius, Eyring };

// power, arrhenius, eyring.
const char* lifeStressName(LifeStress relation);

// The units run at one stress.
struct StressLevel {
  double stress = 0;
  std::vector<Observation> observations;
};

// mu = beta0 + beta1 x(S) + offset(S).
double lifeStressTerm(LifeStress relation, double stress);
double lifeStressOffset(LifeStress relation, double stress);

struct LifeStressFit {
  LocationScaleModel model;
  LifeStress relation = LifeStress::Power;
  double beta0 = 0, beta1 = 0;
  double sigma = 0;
  // The inverse of the observed information on (beta0, beta1, ln sigma), by
  // rows; the ln sigma row and column are 0 when sigma is fixed.
  double covariance[3][3] = {};
  double logLikelihood = 0;
  // Fitted parameters (3, or 2 with sigma fixed) and units (sum of weights).
  int parameters = 0;
  double units = 0;
  int iterations = 0;
  // Why there is no fit; empty when the fields above are one.
  std::string problem;

  double muAt(double stress) const;
  // The one-sample fit that the line gives at a stress: mu there, sigma, and
  // the covariance of (mu, ln sigma), for bounds on its lives and
  // reliabilities (Fisher bounds: the delta method).
  LocationScaleFit at(double stress) const;
};

// Why levels cannot be fitted (a stress not above 0, fewer than two levels
// with a failure, a row the likelihood refuses); empty when they can.
std::string lifeStressDataProblem(const LocationScaleModel& model, std::span<const StressLevel> levels);

// REQUIRES: lifeStressDataProblem(model, levels) is empty.
LifeStressFit fitLifeStress(const LocationScaleModel& model, LifeStress relation,
                            std::span<const StressLevel> levels);

// The parameters as reported, each bounded at the settings (Fisher): the
// relation's two ("a" and "n", "b" or "c"; a positive one bounded on its
// log), and "shape" (Weibull) or "lnSigma" (Lognormal) when sigma is
// fitted.
struct LifeStressParameter {
  std::string name;
  BoundedValue value;
};
std::vector<LifeStressParameter> lifeStressParameters(const LifeStressFit& fit,
                                                      const BoundSettings& settings);

// The covariance of the fit on the scales the parameters are bounded on:
// ln(a) and n (power), ln(b) and a (Arrhenius), c and a (Eyring), then
// ln(shape) (Weibull) or ln(lnSigma) (Lognormal) when sigma is fitted.
NamedCovariance lifeStressCovariance(const LifeStressFit& fit);

// The likelihood-ratio test of one sigma (one Weibull shape, one Lognormal
// sigma) at every level against each level's own, the locations free at
// each level in both: statistic 2 (l_own - l_common) on df = levels - 1.
// Only levels whose own fit exists take part.
struct CommonShapeTest {
  double statistic = 0;
  int df = 0;
  double p = 0;
  // Each level's own sigma, in the order of the levels (NaN where it has
  // no fit of its own).
  std::vector<double> ownSigma;
  // Why there is no test (sigma fixed, fewer than two levels with a fit of
  // their own); empty when the fields above are one.
  std::string problem;
};
CommonShapeTest commonShapeTest(const LocationScaleModel& model, std::span<const StressLevel> levels);

}  // namespace velmora::stats
