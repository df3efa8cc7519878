// The life distributions as location-scale families: y = ln(t - xo) (or
// y = t) has the distribution of mu + sigma Z, Z standard. Weibull is the
// smallest extreme value on ln(t - xo) (mu = ln of the scale above xo,
// sigma = 1 / shape), Exponential the same with sigma fixed at 1, Weibayes
// with sigma fixed at 1 / shape; Lognormal is the normal on ln(t - xo),
// Normal the normal on t; Loglogistic the logistic on ln(t - xo) (mu = ln
// of the scale above xo, sigma = 1 / shape), Logistic the logistic on t and
// Gumbel the smallest extreme value on t (strength data).
#pragma once

#include <optional>

namespace velmora::stats {

enum class Family { SmallestExtremeValue, Normal, Logistic };

struct LocationScaleModel {
  Family family = Family::SmallestExtremeValue;
  bool logTime = true;
  // xo: the threshold below which no unit fails (log-time models only).
  double location = 0;
  // sigma when it is not fitted (Exponential 1, Weibayes 1 / shape).
  std::optional<double> fixedSigma;
};

LocationScaleModel weibullModel(double location = 0);
LocationScaleModel exponentialModel(double location = 0);
// REQUIRES: shape > 0.
LocationScaleModel weibayesModel(double shape, double location = 0);
LocationScaleModel lognormalModel(double location = 0);
LocationScaleModel normalModel();
LocationScaleModel loglogisticModel(double location = 0);
LocationScaleModel logisticModel();
LocationScaleModel gumbelModel();

// y of a time t: ln(t - xo), -inf at or below xo; t itself on a linear scale.
double modelScale(const LocationScaleModel& model, double t);
// The time of a y: the inverse of modelScale.
double modelTime(const LocationScaleModel& model, double y);

// The standard variate Z of a family: ln density, ln P(Z > z), ln P(Z <= z),
// P(Z <= z), P(Z > z) (each accurate in its own small tail) and the quantile.
double standardLogDensity(Family family, double z);
double standardLogSurvival(Family family, double z);
double standardLogCdf(Family family, double z);
double standardCdf(Family family, double z);
double standardSurvival(Family family, double z);
// REQUIRES: 0 < p < 1.
double standardQuantile(Family family, double p);

}  // namespace velmora::stats
