#include "batch/interval_analysis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "analysis/analysis_engine.h"
#include "input/interval_csv.h"
#include "platform/file_system.h"
#include "platform/program_error.h"
#include "stats/likelihood_bounds.h"

namespace velmora {
namespace {

// Turnbull masses below this carry no point: innermost intervals the
// estimate left empty.
constexpr double kEmptyMass = 1e-9;

std::string count(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", v);
  return buffer;
}

// The header line in the manner of the result screen's.
std::string countsLine(const IntervalCounts& c, FittedDistribution d) {
  return " " + count(c.units) + "  units,  " + count(c.exact) + "  exact,  " + count(c.leftCensored) +
         "  left censored,  " + count(c.intervals) + "  in intervals,  " + count(c.rightCensored) +
         "  still running - " + std::string(fittedName(d));
}

// The exact fit in the fields the records and the AIC table read.
ExactMle exactMleOf(const IntervalAnalysis& ia) {
  ExactMle m;
  m.xo = ia.model.logTime ? ia.model.location : 0;
  m.problem = ia.problem;
  if (!ia.problem.empty()) return m;
  m.mu = ia.fit.mu;
  m.sigma = ia.fit.sigma;
  if (ia.model.family == stats::Family::SmallestExtremeValue) {
    m.shape = 1 / ia.fit.sigma;
    m.scale = std::exp(ia.fit.mu) + m.xo;
  }
  m.logLikelihood = ia.fit.logLikelihood;
  m.iterations = ia.fit.iterations;
  m.converged = ia.fit.converged;
  return m;
}

// The plot's points: F just after each innermost interval's right end,
// where it lies inside (0, 1) above the location.
Sample turnbullSample(const stats::TurnbullEstimate& turnbull, const IntervalCounts& counts, Distribution d,
                      double xo) {
  Sample s;
  for (const stats::TurnbullInterval& c : turnbull.intervals) {
    if (c.mass < kEmptyMass || !std::isfinite(c.right) || !(c.cdf > 0) || !(c.cdf < 1)) continue;
    if (d != Distribution::Normal && !(c.right > xo)) continue;
    s.pointValues.push_back(static_cast<float>(c.right));
    s.pointRanks.push_back(static_cast<float>(c.cdf));
  }
  s.pointCount = static_cast<float>(s.pointValues.size());
  s.sampleSize = static_cast<float>(counts.units);
  fillPlotPoints(s, d, static_cast<float>(xo));
  return s;
}

}  // namespace

IntervalCounts intervalCounts(std::span<const stats::Observation> observations) {
  IntervalCounts c;
  for (const stats::Observation& o : observations) {
    c.units += o.weight;
    if (o.lower == o.upper) c.exact += o.weight;
    else if (std::isinf(o.upper)) c.rightCensored += o.weight;
    else if (std::isinf(o.lower)) c.leftCensored += o.weight;
    else c.intervals += o.weight;
  }
  return c;
}

stats::LocationScaleModel intervalModel(FittedDistribution distribution, double xo,
                                        std::optional<double> fixedShape) {
  switch (distribution) {
    case FittedDistribution::Normal: return stats::normalModel();
    case FittedDistribution::Lognormal: return stats::lognormalModel(xo);
    case FittedDistribution::Exponential: return stats::exponentialModel(xo);
    case FittedDistribution::Weibull: break;
  }
  return fixedShape ? stats::weibayesModel(*fixedShape, xo) : stats::weibullModel(xo);
}

IntervalAnalysis analyseIntervals(const IntervalFile& file, const AnalysisOptions& formDerived,
                                  FittedDistribution fitted, const AnalyzeOptions& options) {
  IntervalAnalysis ia;
  const Distribution distribution = formDerived.distribution;
  ia.counts = intervalCounts(file.observations);
  double xo = 0;
  if (distribution != Distribution::Normal) {
    if (options.location == LocationChoice::Value) {
      xo = std::strtod(options.locationAnswer.c_str(), nullptr);
      ia.locationAnswer = options.locationAnswer;
    } else if (options.location == LocationChoice::Search) {
      ia.note = "--xo=search: the location search needs exact failure times; the fit uses xo = 0";
    }
  }
  ia.model = intervalModel(fitted, xo, options.mle.fixedShape);
  const stats::LocationScaleLikelihood likelihood(ia.model, file.observations);
  ia.problem = likelihood.problem();
  if (ia.problem.empty()) {
    ia.fit = stats::fitLocationScale(likelihood);
    ia.problem = ia.fit.problem;
  }
  ia.mle = exactMleOf(ia);
  ia.screenLines = {countsLine(ia.counts, fitted), std::string(kIntervalDataNote)};
  if (!ia.problem.empty()) {
    ia.screenLines.push_back("no exact fit: " + ia.problem);
    return ia;
  }
  const stats::BoundSettings settings{options.mle.method, options.mle.sides,
                                      formDerived.confidencePct / 100.0};
  const stats::LikelihoodBounds bounds(likelihood, ia.fit, settings);
  ia.report = mleReport(bounds, options.mle, ia.fit.parameters, likelihood.units(),
                        stats::benardSteps(file.observations));
  ia.report->converged = ia.fit.converged;
  ia.report->iterations = ia.fit.iterations;
  const ExactMle& m = ia.mle;
  ia.plotFit.xo = static_cast<float>(m.xo);
  ia.plotFit.shape = static_cast<float>(m.shape);
  ia.plotFit.scale = static_cast<float>(m.scale);
  ia.plotFit.lnMean = static_cast<float>(m.mu);
  ia.plotFit.lnSigma = static_cast<float>(m.sigma);
  if (const std::optional<ExactMoments> moments = exactMoments(lifeScale(distribution), m)) {
    ia.plotFit.xmean = static_cast<float>(moments->xmean);
    ia.plotFit.sigx = static_cast<float>(moments->sigx);
  }
  ia.plotSample = turnbullSample(file.turnbull, ia.counts, distribution, m.xo);
  ia.plotOptions = formDerived;
  ia.plotOptions.analysisMode = AnalysisMode::PreRanked;
  ia.plotOptions.confidencePct = 50;
  return ia;
}

IntervalFile intervalFileOf(const IntervalSample& read, const std::string& path, const AnalyzeOptions& options) {
  IntervalFile file;
  if (!read.intervalLayout) return file;
  file.intervalLayout = true;
  file.error = options.choices.mode == AnalysisMode::PreRanked
                   ? path + ": a CSV file holds observations, not pre-ranked points"
                   : read.error;
  if (!file.error.empty()) return file;
  file.observations.reserve(read.rows.size());
  for (const IntervalRow& r : read.rows) file.observations.push_back(r.observation);
  // Only the plots read the estimate, and on overlapping inspection
  // schedules it takes many more passes than the fit.
  if (!options.plotsDir.empty()) file.turnbull = stats::turnbullEstimate(file.observations);
  return file;
}

IntervalFile readIntervalFile(const std::string& path, const AnalyzeOptions& options) {
  IntervalFile file;
  std::string why;
  const std::unique_ptr<InputFile> input = openHostFile(path, 0, why);
  if (!input) return file;
  IntervalSample read;
  try {
    read = readIntervalCsv(*input, path);
  } catch (const ProgramError& error) {
    file.intervalLayout = true;
    file.error = "cannot read " + path + ": read error # " + std::to_string(error.code());
    return file;
  }
  return intervalFileOf(read, path, options);
}

}  // namespace velmora
