// The smallest extreme value: P(Z > z) = exp(-e^z), density e^(z - e^z),
// quantile ln(-ln(1 - p)); the cumulative hazard e^z keeps the small lower
// tail P(Z <= z) = -expm1(-e^z) to full precision.
//
// The logistic: P(Z <= z) = 1 / (1 + e^-z), density F(z) (1 - F(z)),
// quantile ln(p / (1 - p)). Each tail's log is -log1p(e^(-|z|)) less |z| on
// the far side, so neither overflows nor loses the small tail.
#include "stats/location_scale_model.h"

#include <cmath>
#include <limits>

#include "stats/standard_normal.h"

namespace velmora::stats {

LocationScaleModel weibullModel(double location) {
  return {Family::SmallestExtremeValue, true, location, std::nullopt};
}
LocationScaleModel exponentialModel(double location) {
  return {Family::SmallestExtremeValue, true, location, 1.0};
}
LocationScaleModel weibayesModel(double shape, double location) {
  return {Family::SmallestExtremeValue, true, location, 1 / shape};
}
LocationScaleModel lognormalModel(double location) {
  return {Family::Normal, true, location, std::nullopt};
}
LocationScaleModel normalModel() { return {Family::Normal, false, 0, std::nullopt}; }
LocationScaleModel loglogisticModel(double location) {
  return {Family::Logistic, true, location, std::nullopt};
}
LocationScaleModel logisticModel() { return {Family::Logistic, false, 0, std::nullopt}; }
LocationScaleModel gumbelModel() { return {Family::SmallestExtremeValue, false, 0, std::nullopt}; }

double modelScale(const LocationScaleModel& model, double t) {
  if (!model.logTime) return t;
  if (!(t > model.location)) return -std::numeric_limits<double>::infinity();
  return std::log(t - model.location);
}

double modelTime(const LocationScaleModel& model, double y) {
  return model.logTime ? model.location + std::exp(y) : y;
}

namespace {

// ln P(Z > z) of the logistic: -ln(1 + e^z).
double logisticLogSurvival(double z) {
  return z > 0 ? -z - std::log1p(std::exp(-z)) : -std::log1p(std::exp(z));
}

double logisticCdf(double z) {
  if (z >= 0) return 1 / (1 + std::exp(-z));
  const double e = std::exp(z);
  return e / (1 + e);
}

}  // namespace

double standardLogDensity(Family family, double z) {
  if (family == Family::Normal) return normalLogDensity(z);
  // ln(e^-|z| / (1 + e^-|z|)^2): the density is even.
  if (family == Family::Logistic) return -std::abs(z) - 2 * std::log1p(std::exp(-std::abs(z)));
  return z - std::exp(z);
}

double standardLogSurvival(Family family, double z) {
  if (family == Family::Normal) return normalLogSurvival(z);
  if (family == Family::Logistic) return logisticLogSurvival(z);
  return -std::exp(z);
}

double standardLogCdf(Family family, double z) {
  if (family == Family::Normal) return normalLogSurvival(-z);
  if (family == Family::Logistic) return logisticLogSurvival(-z);
  // Where e^z falls below the doubles' normal range, ln(1 - exp(-e^z)) is
  // z - e^z / 2 - ..., z itself to rounding.
  const double e = std::exp(z);
  if (!(e >= std::numeric_limits<double>::min())) return z;
  return std::log(-std::expm1(-e));
}

double standardCdf(Family family, double z) {
  if (family == Family::Normal) return normalCdf(z);
  if (family == Family::Logistic) return logisticCdf(z);
  return -std::expm1(-std::exp(z));
}

double standardSurvival(Family family, double z) {
  if (family == Family::Normal) return normalCdf(-z);
  if (family == Family::Logistic) return logisticCdf(-z);
  return std::exp(-std::exp(z));
}

double standardQuantile(Family family, double p) {
  if (family == Family::Normal) return normalQuantile(p);
  if (family == Family::Logistic) return std::log(p) - std::log1p(-p);
  return std::log(-std::log1p(-p));
}

}  // namespace velmora::stats
