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
std::string countsLine(const IntervalCounts& c, Distribution d) {
  return " " + count(c.units) + "  units,  " + count(c.exact) + "  exact,  " + count(c.leftCensored) +
         "  left censored,  " + count(c.intervals) + "  in intervals,  " + count(c.rightCensored) +
         "  still running - " + std::string(distributionName(d));
}

// The exact fit in the fields the record and the AIC table read.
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

stats::LocationScaleModel intervalModel(Distribution distribution, double xo,
                                        std::optional<double> fixedShape) {
  switch (distribution) {
    case Distribution::Normal: return stats::normalModel();
    case Distribution::Lognormal: return stats::lognormalModel(xo);
    case Distribution::Weibull: break;
  }
  return fixedShape ? stats::weibayesModel(*fixedShape, xo) : stats::weibullModel(xo);
}

DistributionAnalysis analyseIntervals(std::span<const stats::Observation> observations,
                                      const stats::TurnbullEstimate& turnbull,
                                      const AnalysisOptions& formDerived, const AnalyzeOptions& options) {
  DistributionAnalysis a;
  a.distribution = formDerived.distribution;
  a.options = formDerived;
  a.result.distribution = a.distribution;
  auto ia = std::make_shared<IntervalAnalysis>();
  ia->counts = intervalCounts(observations);
  a.result.observed = static_cast<float>(ia->counts.units);
  a.result.failed = static_cast<float>(ia->counts.failures());

  double xo = 0;
  if (a.distribution != Distribution::Normal) {
    if (options.location == LocationChoice::Value) {
      xo = std::strtod(options.locationAnswer.c_str(), nullptr);
      a.locationAnswer = options.locationAnswer;
    } else if (options.location == LocationChoice::Search) {
      a.note = "--xo=search: the location search needs exact failure times; the fit uses xo = 0";
    }
  }
  ia->model = intervalModel(a.distribution, xo, options.mle.fixedShape);
  const stats::LocationScaleLikelihood likelihood(ia->model, observations);
  ia->problem = likelihood.problem();
  if (ia->problem.empty()) {
    ia->fit = stats::fitLocationScale(likelihood);
    ia->problem = ia->fit.problem;
  }
  a.mle = exactMleOf(*ia);

  a.screenLines = {countsLine(ia->counts, a.distribution), std::string(kIntervalDataNote)};
  if (ia->problem.empty()) {
    const stats::BoundSettings settings{options.mle.method, options.mle.sides,
                                        a.options.confidencePct / 100.0};
    const stats::LikelihoodBounds bounds(likelihood, ia->fit, settings);
    a.mleReport = mleReport(bounds, options.mle, ia->fit.parameters, likelihood.units(),
                            stats::benardSteps(observations));
    // The plots: the fit's line between the estimate's first and last
    // points, no distribution-free bands (they rank exact times).
    const ExactMle& m = *a.mle;
    a.fit.xo = static_cast<float>(m.xo);
    a.fit.shape = static_cast<float>(m.shape);
    a.fit.scale = static_cast<float>(m.scale);
    a.fit.lnMean = static_cast<float>(m.mu);
    a.fit.lnSigma = static_cast<float>(m.sigma);
    if (const std::optional<ExactMoments> moments = exactMoments(lifeScale(a.distribution), m)) {
      a.fit.xmean = static_cast<float>(moments->xmean);
      a.fit.sigx = static_cast<float>(moments->sigx);
    }
    a.sample = turnbullSample(turnbull, ia->counts, a.distribution, m.xo);
    AnalysisOptions plot = a.options;
    plot.analysisMode = AnalysisMode::PreRanked;
    plot.confidencePct = 50;
    a.plotOptions = plot;
  } else {
    a.screenLines.push_back("no exact fit: " + ia->problem);
  }
  a.interval = std::move(ia);
  return a;
}

bool analyzeIntervalFile(FileAnalysis& file, const AnalyzeOptions& options,
                         const std::vector<AnalysisOptions>& perDistribution) {
  std::string why;
  const std::unique_ptr<InputFile> input = openHostFile(file.path, 0, why);
  if (!input) return false;  // the other reader reports it
  IntervalSample read;
  try {
    read = readIntervalCsv(*input, file.path);
  } catch (const ProgramError& error) {
    file.error = "cannot read " + file.path + ": read error # " + std::to_string(error.code());
  }
  if (file.error.empty() && !read.intervalLayout) return false;
  if (file.error.empty() && options.choices.mode == AnalysisMode::PreRanked)
    file.error = file.path + ": a CSV file holds observations, not pre-ranked points";
  if (file.error.empty()) file.error = read.error;
  std::vector<stats::Observation> observations;
  observations.reserve(read.rows.size());
  for (const IntervalRow& r : read.rows) observations.push_back(r.observation);
  const stats::TurnbullEstimate turnbull =
      file.error.empty() ? stats::turnbullEstimate(observations) : stats::TurnbullEstimate{};
  for (const AnalysisOptions& o : perDistribution) {
    if (file.error.empty()) {
      file.analyses.push_back(analyseIntervals(observations, turnbull, o, options));
    } else {
      DistributionAnalysis a;
      a.distribution = o.distribution;
      a.options = o;
      a.result.distribution = o.distribution;
      file.analyses.push_back(std::move(a));
    }
  }
  return true;
}

}  // namespace velmora
