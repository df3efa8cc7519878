// The smallest extreme value: P(Z > z) = exp(-e^z), density e^(z - e^z),
// quantile ln(-ln(1 - p)); the cumulative hazard e^z keeps the small lower
// tail P(Z <= z) = -expm1(-e^z) to full precision.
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

double modelScale(const LocationScaleModel& model, double t) {
  if (!model.logTime) return t;
  if (!(t > model.location)) return -std::numeric_limits<double>::infinity();
  return std::log(t - model.location);
}

double modelTime(const LocationScaleModel& model, double y) {
  return model.logTime ? model.location + std::exp(y) : y;
}

double standardLogDensity(Family family, double z) {
  if (family == Family::Normal) return normalLogDensity(z);
  return z - std::exp(z);
}

double standardLogSurvival(Family family, double z) {
  if (family == Family::Normal) return normalLogSurvival(z);
  return -std::exp(z);
}

double standardLogCdf(Family family, double z) {
  if (family == Family::Normal) return normalLogSurvival(-z);
  return std::log(-std::expm1(-std::exp(z)));
}

double standardCdf(Family family, double z) {
  if (family == Family::Normal) return normalCdf(z);
  return -std::expm1(-std::exp(z));
}

double standardSurvival(Family family, double z) {
  if (family == Family::Normal) return normalCdf(-z);
  return std::exp(-std::exp(z));
}

double standardQuantile(Family family, double p) {
  if (family == Family::Normal) return normalQuantile(p);
  return std::log(-std::log1p(-p));
}

}  // namespace velmora::stats
