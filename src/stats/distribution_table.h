// The table of life and strength distributions, one row per family: its
// names, parameters, functions of t, start values and, for the
// location-scale families, the model of their exact analytic fit.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "stats/life_data.h"
#include "stats/location_scale_model.h"

namespace velmora::stats {

enum class FamilyId { Weibull, Normal, Lognormal, Exponential, Loglogistic, Logistic, Gumbel, Gamma };

// No family has more parameters.
inline constexpr int kMaxDistributionParameters = 2;

struct DistributionParameter {
  std::string_view name;
  // Positive: fitted on its log, and its covariance row named ln(name).
  bool logScale = false;
  // A time above the location, reported with the location added (Weibull
  // scale, Exponential mean, Loglogistic scale).
  bool addsLocation = false;
};

// A family's natural parameters, in its row's order.
using NaturalParameters = std::span<const double>;

// A function of t given the natural parameters and the location xo (rows on
// the whole line ignore xo). At or below xo a positive-support row gives
// density 0, F 0, S 1.
using TimeFunction = double (*)(NaturalParameters parameters, double location, double t);
// The t with F(t) = p. REQUIRES: 0 < p < 1.
using QuantileFunction = double (*)(NaturalParameters parameters, double location, double p);

// Mean and standard deviation; +inf where not finite.
struct DistributionMoments {
  double mean = 0;
  double sd = 0;
};

// (mu, ln sigma) of a location-scale row from its working parameters w (the
// natural ones, logs taken of the positive): mu = w[muIndex] and
// ln sigma = sSign w[sIndex], or 0 with sIndex -1 (sigma fixed at 1).
struct LocationScaleMap {
  int muIndex = 0;
  int sIndex = 1;
  double sSign = 1;
};

struct DistributionEntry {
  FamilyId id;
  std::string_view displayName;
  std::string_view optionName;
  std::span<const DistributionParameter> parameters;
  // Lives above a location xo (log time, positive support); otherwise the
  // whole line.
  bool positiveSupport;
  TimeFunction logDensity;
  TimeFunction logSurvival;
  TimeFunction logCdf;
  TimeFunction cdf;
  QuantileFunction quantile;
  // Null where not given.
  DistributionMoments (*moments)(NaturalParameters parameters, double location);
  // Natural parameters to start a fit from, by the moments of the
  // observations' points (exact times, censoring times, interval
  // midpoints) on the row's scale.
  std::vector<double> (*start)(std::span<const Observation> observations, double location);
  // The location-scale model and the map onto it; null for rows without one
  // (Gamma).
  LocationScaleModel (*locationScaleModel)(double location);
  LocationScaleMap locationScaleMap;
};

const DistributionEntry& distributionEntry(FamilyId id);
// All rows, in the order of FamilyId.
std::span<const DistributionEntry> distributionTable();
// The row of a command-line option name (lower case); null when none.
const DistributionEntry* findDistribution(std::string_view optionName);

// Working parameters (logs of the positive ones) from natural ones, and back.
std::vector<double> workingParameters(const DistributionEntry& row, NaturalParameters natural);
std::vector<double> naturalParameters(const DistributionEntry& row, std::span<const double> working);

}  // namespace velmora::stats
