// Accelerated life tests: units run at several stresses, a life-stress
// relation fitted for each life distribution asked, ranked by AICc, with
// the answers at a use stress and the test of one shape at every level.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/fitted_distribution.h"
#include "platform/status.h"
#include "stats/goodness_of_fit.h"
#include "stats/life_stress_fit.h"
#include "stats/reported_parameters.h"

namespace velmora {

// Life distributions with a life-stress relation.
inline constexpr FittedDistribution kAltDistributions[] = {
    FittedDistribution::Weibull, FittedDistribution::Lognormal, FittedDistribution::Exponential};
inline constexpr stats::LifeStress kAltRelations[] = {
    stats::LifeStress::Power, stats::LifeStress::Arrhenius, stats::LifeStress::Eyring};

// Kelvin less Celsius.
inline constexpr double kCelsiusZero = 273.15;

struct AltRequest {
  std::vector<FittedDistribution> distributions = {std::begin(kAltDistributions),
                                                   std::end(kAltDistributions)};
  std::vector<stats::LifeStress> relations = {std::begin(kAltRelations), std::end(kAltRelations)};
  // Stresses (and the use stress) in degrees Celsius: Arrhenius and Eyring
  // take them in kelvin.
  bool celsius = false;
  std::optional<double> useStress;
  // Percentages failed (B10 = 10) and times asked at the use stress.
  std::vector<double> lives;
  std::vector<double> times;
  // Fisher bounds (the delta method) at this confidence and sides.
  stats::BoundSettings bounds{stats::BoundMethod::Fisher, stats::BoundSides::Two, 0.95};
};

// The stress a relation takes: in kelvin for Arrhenius and Eyring when the
// request's stresses are in Celsius, else as given.
inline double relationStress(stats::LifeStress relation, double stress, bool celsius) {
  return celsius && relation != stats::LifeStress::Power ? stress + kCelsiusZero : stress;
}

// One unit (or `observation.weight` alike) and the stress it ran at, in the
// request's unit.
struct StressedObservation {
  stats::Observation observation;
  double stress = 0;
};

struct AccelerationFactor {
  double stress = 0;  // as given
  double factor = 0;  // life at the use stress over the life at this one
};

struct UseAnswers {
  double stress = 0;  // as given
  std::vector<stats::LifeAnswer> lives;
  double meanLife = 0;
  std::vector<stats::ReliabilityAnswer> reliabilities;
  std::vector<AccelerationFactor> factors;
};

struct AltFitRecord {
  FittedDistribution distribution = FittedDistribution::Weibull;
  stats::LifeStressFit fit;
  std::vector<stats::LifeStressParameter> parameters;
  stats::InformationCriteria criteria;
  std::optional<UseAnswers> use;
  // The test of one shape (Weibull) or sigma (Lognormal); its problem says
  // why there is none (Exponential: none).
  stats::CommonShapeTest commonShape;
  // Why the fit has no answers (no maximum); empty when it has.
  std::string problem;
};

struct AltRecord {
  std::string path;
  AltRequest request;
  double units = 0, failures = 0;
  // The levels in increasing stress, as given, with their units and
  // failures.
  struct Level {
    double stress, units, failures;
  };
  std::vector<Level> levels;
  // One per distribution and relation asked, in increasing AICc (those
  // without a fit last, in the order asked).
  std::vector<AltFitRecord> fits;
  // Not ok: why the sample cannot be analysed (kBadData), or a question
  // that cannot be asked (kBadOptions).
  Status status;
};

// Why a request cannot be asked of any sample; empty when it can.
std::string altRequestProblem(const AltRequest& request);

// The fits of units at their stresses.
AltRecord analyzeAlt(std::span<const StressedObservation> units, const AltRequest& request,
                     const std::string& path = "");

// The lnSigma of one level's own fit differs from the common one by more
// than the test allows at 5 %: the record's note.
inline constexpr double kCommonShapeLevel = 0.05;

}  // namespace velmora
