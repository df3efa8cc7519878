#include "analysis/failure_mode_analysis.h"

#include <algorithm>
#include <cmath>

#include "platform/number_format.h"

namespace velmora {
namespace {

bool isFailure(const stats::Observation& o) { return o.upper != stats::kUnbounded; }

// The known modes: why they cannot be fitted, or nothing.
std::optional<std::string> modeProblem(const FailureModeData& data, const std::vector<std::string>& names) {
  for (size_t i = 0; i < data.observations.size(); ++i) {
    const bool failed = isFailure(data.observations[i]);
    if (!failed && !data.modes[i].empty())
      return "a suspended unit has the mode \"" + data.modes[i] + "\": a suspension has no mode";
    if (failed && data.modes[i].empty()) {
      // Its time, to find the row by: the rows carry no line.
      const stats::Observation& o = data.observations[i];
      const std::string when = o.lower == o.upper ? "at " + sixDigits(o.upper)
                               : o.lower > 0      ? "in (" + sixDigits(o.lower) + ", " + sixDigits(o.upper) + "]"
                                                  : "by " + sixDigits(o.upper);
      return "a failure " + when + " has no mode";
    }
  }
  if (names.size() < 2)
    return names.empty() ? std::string("no failure has a mode")
                         : "every failure is of the mode \"" + names.front() +
                               "\": competing modes need failures of two or more";
  return std::nullopt;
}

// The Weibull fit of a mode: its own failures, every other unit (the other
// modes' failures too) suspended at its time.
ModeFitRecord modeFit(const FailureModeData& data, const std::string& mode,
                      const FailureModeRequest& request) {
  ModeFitRecord r;
  r.mode = mode;
  std::vector<stats::Observation> rows;
  for (size_t i = 0; i < data.observations.size(); ++i) {
    const stats::Observation& o = data.observations[i];
    if (!isFailure(o) || data.modes[i] == mode) {
      rows.push_back(o);
      if (isFailure(o)) r.failures += o.weight;
    } else {
      // Failed by another mode: still running by this one at the failure's
      // earliest time (the start of an interval, 0 before the first look).
      rows.push_back(stats::rightCensored(o.lower > 0 ? o.lower : 0, o.weight));
    }
  }
  r.report = observationsReport(rows, FittedDistribution::Weibull, 0, request.questions, request.confidence,
                                false, &r.problem);
  return r;
}

// The working parameters (ln shape, ln scale) of a mode's report and their
// covariance, from the covariance's names.
stats::WeibullMode weibullMode(const MleReport& report) {
  stats::WeibullMode m;
  const std::vector<std::string> order = {"shape", "scale"};
  std::vector<size_t> at;
  for (const std::string& name : order) {
    for (const stats::NamedEstimate& p : report.parameters)
      if (p.name == name) m.working.push_back(std::log(p.value.estimate));
    const auto& names = report.covariance.names;
    at.push_back(std::find(names.begin(), names.end(), "ln(" + name + ")") - names.begin());
  }
  for (size_t i : at)
    for (size_t j : at) m.covariance.push_back(report.covariance.matrix[i][j]);
  return m;
}

// The report of a model of failure modes with `parameters` counted.
MleReport modelReport(const FailureModeRecord& r, const stats::BoundedLifeModel& model,
                      const MleQuestions& q, double logLikelihood, int parameters) {
  MleReport report;
  report.settings = r.settings;
  report.parameterCount = parameters;
  report.criteria = stats::informationCriteria(logLikelihood, parameters, r.units);
  report.andersonDarling = NAN;
  report.mu = report.sigma = NAN;
  report.converged = true;
  for (double p : q.lives) report.lives.push_back(stats::boundedLife(model, r.settings, p));
  for (double t : q.times) {
    const std::string why = failureModeTimeProblem(t);
    if (why.empty()) report.reliabilities.push_back(stats::boundedReliability(model, r.settings, t));
    else report.problems.push_back("--at=" + sixDigits(t) + ": " + why);
  }
  return report;
}

void knownModes(FailureModeRecord& r, const FailureModeData& data, const FailureModeRequest& request) {
  std::vector<std::string> names;
  for (size_t i = 0; i < data.observations.size(); ++i)
    if (isFailure(data.observations[i]) && !data.modes[i].empty() &&
        std::find(names.begin(), names.end(), data.modes[i]) == names.end())
      names.push_back(data.modes[i]);
  if (std::optional<std::string> problem = modeProblem(data, names)) {
    r.status = Status::badData(r.path + ": " + *problem);
    return;
  }
  std::vector<stats::WeibullMode> system;
  double logLikelihood = 0;
  for (const std::string& name : names) {
    r.modes.push_back(modeFit(data, name, request));
    if (!r.modes.back().report) {
      r.status = Status::noFit("mode " + name + ": " + r.modes.back().problem);
      return;
    }
    system.push_back(weibullMode(*r.modes.back().report));
    logLikelihood += r.modes.back().report->criteria.logLikelihood;
  }
  r.report = modelReport(r, stats::seriesSystemLifeModel(system), request.questions, logLikelihood,
                         2 * static_cast<int>(names.size()));
}

void twoModes(FailureModeRecord& r, const FailureModeData& data, const FailureModeRequest& request) {
  const stats::TwoWeibullModel model = request.model == FailureModeModel::Mixture
                                           ? stats::TwoWeibullModel::Mixture
                                           : stats::TwoWeibullModel::CompetingRisks;
  if (r.failures < stats::kMinTwoModeFailures) {
    const char* what = request.model == FailureModeModel::Mixture
                           ? "a mixture of two Weibull modes needs"
                           : "competing risks of two modes not in the file need";
    r.status =
        Status::badData(r.path + ": " + what + " at least " + std::to_string(stats::kMinTwoModeFailures) +
                        " failures, the data have " + sixDigits(r.failures));
    return;
  }
  const stats::TwoWeibullLikelihood likelihood(model, data.observations);
  if (!likelihood.problem().empty()) {
    r.status = Status::badData(r.path + ": " + likelihood.problem());
    return;
  }
  stats::TwoWeibullFit fit = stats::fitTwoWeibull(likelihood);
  std::string problem;
  r.singleWeibull = observationsReport(data.observations, FittedDistribution::Weibull, 0, request.questions,
                                       request.confidence, false, &problem);
  if (!fit.problem.empty()) {
    r.status = Status::noFit(fit.problem);
    return;
  }
  MleReport report = modelReport(r, stats::twoWeibullLifeModel(fit), request.questions, fit.logLikelihood,
                                 likelihood.parameters());
  report.parameters = stats::twoWeibullEstimates(fit, r.settings);
  report.iterations = fit.iterations;
  const int k = likelihood.parameters();
  for (int i = 0; i < k; ++i) {
    const std::string& name = report.parameters[i].name;
    report.covariance.names.push_back(i == 4 ? "logit(" + name + ")" : "ln(" + name + ")");
    report.covariance.matrix.emplace_back(fit.covariance.begin() + i * k,
                                          fit.covariance.begin() + (i + 1) * k);
  }
  r.report = std::move(report);
  for (const stats::Observation& o : data.observations)
    if (isFailure(o)) r.memberships.push_back({o, likelihood.modeOneProbability(fit.working, o)});
  r.fit = std::move(fit);
}

}  // namespace

const char* failureModeModelName(FailureModeModel model) {
  return model == FailureModeModel::Mixture ? "mixture" : "competing";
}

std::string failureModeTimeProblem(double t) {
  return t > 0 && std::isfinite(t) ? "" : "the time is not above 0";
}

FailureModeRecord analyzeFailureModes(const std::string& path, const FailureModeData& data,
                                      const FailureModeRequest& request) {
  FailureModeRecord r;
  r.path = path;
  r.model = request.model;
  r.settings = {request.questions.method, request.questions.sides, request.confidence};
  r.modesKnown = request.model == FailureModeModel::Competing && data.modesKnown;
  for (const stats::Observation& o : data.observations) {
    r.units += o.weight;
    if (isFailure(o)) r.failures += o.weight;
  }
  if (r.modesKnown) knownModes(r, data, request);
  else twoModes(r, data, request);
  return r;
}

}  // namespace velmora
