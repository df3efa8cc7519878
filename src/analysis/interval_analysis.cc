#include "analysis/interval_analysis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "analysis/analysis_engine.h"
#include "stats/likelihood_bounds.h"

namespace velmora {
namespace {

// The plot's points: F just after each innermost interval's right end,
// where it lies inside (0, 1) above the location.
Sample turnbullSample(const stats::TurnbullEstimate& turnbull, const IntervalCounts& counts, Distribution d,
                      double xo) {
  Sample s;
  for (const stats::TurnbullInterval& c : turnbull.intervals) {
    // F as the plots hold it, a single: one that rounds to 0 or 1 has no
    // place on probability paper.
    const float F = static_cast<float>(c.cdf);
    if (c.mass < kTurnbullEmptyMass || !std::isfinite(c.right) || !(F > 0) || !(F < 1)) continue;
    if (d != Distribution::Normal && !(c.right > xo)) continue;
    s.pointValues.push_back(static_cast<float>(c.right));
    s.pointRanks.push_back(F);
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

IntervalAnalysis analyseIntervals(const IntervalData& file, const AnalysisOptions& formDerived,
                                  FittedDistribution fitted, const AnalysisRequest& request) {
  IntervalAnalysis ia;
  const Distribution distribution = formDerived.distribution;
  ia.counts = intervalCounts(file.observations);
  double xo = 0;
  if (stats::distributionEntry(fitted).positiveSupport) {
    if (request.location == LocationChoice::Value) {
      xo = std::strtod(request.locationAnswer.c_str(), nullptr);
      ia.locationAnswer = request.locationAnswer;
      // As for exact data, a location below 0 is taken as 0, and said.
      if (xo < 0) {
        xo = 0;
        ia.note = "--xo=" + request.locationAnswer + " is below 0: the fit uses xo = 0";
      }
    } else if (request.location == LocationChoice::Search) {
      ia.note = "--xo=search: the location search needs exact failure times; the fit uses xo = 0";
    }
  }
  // A family that is not location-scale through the fit of any row; it has
  // no screens, so no plots.
  if (!stats::distributionEntry(fitted).locationScaleModel) {
    const double confidence = formDerived.confidencePct / 100.0;
    ia.report = observationsReport(file.observations, fitted, xo, request.questions, confidence, false,
                                   &ia.problem);
    return ia;
  }
  ia.model = exactFitModel(fitted, xo, request.questions.fixedShape);
  const stats::LocationScaleLikelihood likelihood(ia.model, file.observations);
  ia.problem = likelihood.problem();
  if (ia.problem.empty()) {
    ia.fit = stats::fitLocationScale(likelihood);
    ia.problem = ia.fit.problem;
  }
  if (!ia.problem.empty()) return ia;
  const stats::BoundSettings settings{request.questions.method, request.questions.sides,
                                      formDerived.confidencePct / 100.0};
  const stats::LikelihoodBounds bounds(likelihood, ia.fit, settings);
  ia.report = mleReport(bounds, request.questions, ia.fit.parameters, likelihood.units(),
                        stats::benardSteps(file.observations));
  const MleReport& m = *ia.report;
  ia.plotFit.xo = static_cast<float>(m.xo);
  if (ia.model.family == stats::Family::SmallestExtremeValue) {
    ia.plotFit.shape = static_cast<float>(1 / m.sigma);
    ia.plotFit.scale = static_cast<float>(std::exp(m.mu) + m.xo);
  }
  ia.plotFit.lnMean = static_cast<float>(m.mu);
  ia.plotFit.lnSigma = static_cast<float>(m.sigma);
  if (m.moments) {
    ia.plotFit.xmean = static_cast<float>(m.moments->xmean);
    ia.plotFit.sigx = static_cast<float>(m.moments->sigx);
  }
  ia.plotSample = turnbullSample(*file.turnbull, ia.counts, distribution, m.xo);
  ia.plotOptions = formDerived;
  ia.plotOptions.analysisMode = AnalysisMode::PreRanked;
  ia.plotOptions.confidencePct = 50;
  return ia;
}

IntervalData intervalData(std::vector<stats::Observation> observations, const std::string& path,
                          const AnalysisRequest& request) {
  IntervalData data;
  if (request.choices.mode == AnalysisMode::PreRanked) {
    data.status = Status::badOptions(path + ": a CSV file holds observations, not pre-ranked points");
    return data;
  }
  // Censoring at a value or a percentile moves exact failure times; an
  // inspection interval across the value cannot say which side its failure
  // fell on, so the rows must state their own censoring.
  if (request.choices.rightCensor > 0 || request.choices.rightCensorPct > 0) {
    data.status = Status::badOptions(
        path +
        ": --right-censor and --right-censor-pct are for exact failure times; inspection data "
        "states its censoring in its rows");
    return data;
  }
  data.observations = std::move(observations);
  // The units not in the file, suspended at the censor value, as for exact
  // data.
  if (request.choices.extraCount > 0 && request.choices.censorValue > 0)
    data.observations.push_back(
        stats::rightCensored(request.choices.censorValue, request.choices.extraCount));
  data.turnbull =
      std::make_shared<const stats::TurnbullEstimate>(stats::turnbullEstimate(data.observations));
  return data;
}

}  // namespace velmora
