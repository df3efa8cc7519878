#include "analysis/alt_analysis.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "stats/likelihood_bounds.h"
#include "stats/location_scale_model.h"
#include "stats/reported_parameters.h"

namespace velmora {
namespace {

stats::LocationScaleModel altModel(FittedDistribution d) {
  if (d == FittedDistribution::Lognormal) return stats::lognormalModel();
  if (d == FittedDistribution::Exponential) return stats::exponentialModel();
  return stats::weibullModel();
}

double meanLife(const stats::LocationScaleModel& model, double mu, double sigma) {
  if (model.family == stats::Family::Normal) return std::exp(mu + 0.5 * sigma * sigma);
  return std::exp(mu + std::lgamma(1 + sigma));
}

std::string stressProblem(double stress, bool celsius) {
  if (!std::isfinite(stress)) return "a stress that is not a number";
  if (celsius && stress < -kCelsiusZero) return "a stress below -273.15 degrees Celsius";
  return "";
}

UseAnswers useAnswers(const AltFitRecord& r, const AltRequest& request,
                      std::span<const AltRecord::Level> levels) {
  UseAnswers u;
  const stats::LifeStressFit& fit = r.fit;
  u.stress = *request.useStress;
  const double use = relationStress(fit.relation, u.stress, request.celsius);
  const stats::LocationScaleFit at = fit.at(use);
  const stats::LocationScaleLikelihood none(fit.model, {});
  const stats::LikelihoodBounds bounds(none, at, request.bounds);
  for (double p : request.lives) u.lives.push_back(stats::lifeAnswer(bounds, p));
  u.meanLife = meanLife(fit.model, at.mu, at.sigma);
  for (double t : request.times) u.reliabilities.push_back(stats::reliabilityAnswer(bounds, t));
  for (const AltRecord::Level& l : levels)
    u.factors.push_back(
        {l.stress, std::exp(at.mu - fit.muAt(relationStress(fit.relation, l.stress, request.celsius)))});
  return u;
}

}  // namespace

std::string altRequestProblem(const AltRequest& request) {
  if (request.distributions.empty()) return "no distribution asked";
  if (request.relations.empty()) return "no life-stress model asked";
  for (FittedDistribution d : request.distributions)
    if (std::find(std::begin(kAltDistributions), std::end(kAltDistributions), d) ==
        std::end(kAltDistributions))
      return "a life-stress model takes a Weibull, Lognormal or Exponential life";
  if (request.useStress) {
    if (std::string p = stressProblem(*request.useStress, request.celsius); !p.empty())
      return "--use: " + p;
    for (stats::LifeStress relation : request.relations)
      if (!(relationStress(relation, *request.useStress, request.celsius) > 0))
        return "--use: a stress at or below 0 (kelvin for Arrhenius and Eyring)";
  } else if (!request.lives.empty() || !request.times.empty()) {
    return "--life and --at are answers at the use stress: give it with --use";
  }
  for (double p : request.lives)
    if (std::string problem = stats::lifeQuestionProblem(p); !problem.empty()) return problem;
  for (double t : request.times)
    if (!(t > 0) || !std::isfinite(t)) return "a time must be a number above 0";
  return "";
}

AltRecord analyzeAlt(std::span<const StressedObservation> units, const AltRequest& request,
                     const std::string& path) {
  AltRecord record;
  record.path = path;
  record.request = request;
  if (std::string problem = altRequestProblem(request); !problem.empty()) {
    record.status = Status::badOptions(problem);
    return record;
  }
  // The levels in increasing stress.
  std::map<double, std::vector<stats::Observation>> byStress;
  for (const StressedObservation& u : units) {
    if (std::string problem = stressProblem(u.stress, request.celsius); !problem.empty()) {
      record.status = Status::badData(problem);
      return record;
    }
    byStress[u.stress].push_back(u.observation);
  }
  for (const auto& [stress, rows] : byStress) {
    AltRecord::Level level{stress, 0, 0};
    for (const stats::Observation& o : rows) {
      level.units += o.weight;
      if (o.upper != stats::kUnbounded) level.failures += o.weight;
    }
    record.units += level.units;
    record.failures += level.failures;
    record.levels.push_back(level);
  }
  for (FittedDistribution d : request.distributions) {
    const stats::LocationScaleModel model = altModel(d);
    // Free locations at each level: the same test under every relation.
    std::optional<stats::CommonShapeTest> commonShape;
    for (stats::LifeStress relation : request.relations) {
      std::vector<stats::StressLevel> levels;
      for (const auto& [stress, rows] : byStress)
        levels.push_back({relationStress(relation, stress, request.celsius), rows});
      if (std::string problem = stats::lifeStressDataProblem(model, levels); !problem.empty()) {
        if (problem.starts_with("a stress that is not above 0") && relation != stats::LifeStress::Power)
          problem += " (kelvin for Arrhenius and Eyring)";
        record.status = Status::badData(problem);
        record.fits.clear();
        return record;
      }
      AltFitRecord r;
      r.distribution = d;
      r.fit = stats::fitLifeStress(model, relation, levels);
      if (!commonShape) commonShape = stats::commonShapeTest(model, levels);
      r.commonShape = *commonShape;
      if (!r.fit.problem.empty()) {
        r.problem = r.fit.problem;
      } else {
        r.parameters = stats::lifeStressParameters(r.fit, request.bounds);
        r.criteria = stats::informationCriteria(r.fit.logLikelihood, r.fit.parameters, r.fit.units);
        if (request.useStress) r.use = useAnswers(r, request, record.levels);
        // Stresses near the ends of a double's range can take a, b or
        // c = e^(intercept) past it: no estimate to report.
        for (const stats::LifeStressParameter& p : r.parameters)
          if (!std::isfinite(p.value.estimate) && r.problem.empty())
            r.problem = "the fitted " + p.name + " is beyond the range of a double; give the stresses " +
                        "in another unit";
        if (!r.problem.empty()) {
          r.parameters.clear();
          r.use.reset();
        }
      }
      record.fits.push_back(std::move(r));
    }
  }
  std::stable_sort(record.fits.begin(), record.fits.end(),
                   [](const AltFitRecord& a, const AltFitRecord& b) {
                     if (a.problem.empty() != b.problem.empty()) return a.problem.empty();
                     return a.problem.empty() && a.criteria.aicc < b.criteria.aicc;
                   });
  return record;
}

}  // namespace velmora
