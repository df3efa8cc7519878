/*
 * Fits a normal distribution to the logarithms of the failure times above a location xo and prints
 * the report. The run checks the sample, chooses the location, fits a line from the sums that came
 * with that choice and, outside the pre-ranked mode, makes a second estimate that takes
 * suspensions into account. The fit results in the program state carry the log mean and deviation
 * from step to step, so the percentile line at the end uses the last estimate that succeeded.
 */
#include "analysis/lognormal_analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/analysis_report.h"
#include "analysis/censored_normal_fit.h"
#include "analysis/location_search.h"
#include "analysis/normal_analysis.h"
#include "analysis/sample_checks.h"
#include "analysis/stat_library.h"
#include "platform/machine.h"
#include "platform/number_format.h"
#include "model/program_state.h"

namespace velmora {
namespace {

using Extended = long double;

constexpr int16_t kPreRankedMode = 2;

// Each failure value must lie above xo, or its logarithm is not finite. The plot arrays only grow,
// to 100 entries or more, so entries past the failures may still hold values from an earlier
// sample.
void fillPlotPoints(Sample& sample, float xo) {
  const std::span<const float> values = failureValues(sample);
  const std::span<const float> fractions = failureFractions(sample);
  const std::size_t minimum = std::max<std::size_t>(values.size(), 100);
  if (sample.plotX.size() < minimum) sample.plotX.resize(minimum);
  if (sample.plotY.size() < minimum) sample.plotY.resize(minimum);
  for (std::size_t j = 0; j < values.size(); ++j) {
    sample.plotX[j] = static_cast<float>(std::log(static_cast<Extended>(values[j]) - xo));
    sample.plotY[j] = normalQuantile(fractions[j]);
  }
}

// "  xmean= ", M + xo, " sigx= ", S, "  covx= ", S / (M + xo), with the blank
// before xmean that each line wants.
void printMoments(Machine& machine, std::string_view meanLabel, const LognormalMoments& m,
                  float xo) {
  TextScreen& text = machine.text;
  // The location shifts the mean but not the spread, so xo is added to M and S is printed as it
  // is. The ratio therefore differs from S / M unless xo is 0.
  const float mean = static_cast<float>(static_cast<Extended>(m.M) + xo);
  text.print(meanLabel);
  text.printNumber(mean);
  text.print(" sigx= ");
  text.printNumber(m.S);
  text.print("  covx= ");
  printQuotient(machine, m.S, mean);
}

void printLogLine(Machine& machine, std::string_view method, float xo, float mu, float sigma) {
  TextScreen& text = machine.text;
  text.print("xo= ");
  text.printNumber(xo);
  text.print(method);
  text.print("  (ln x-xo)mean= ");
  text.printNumber(mu);
  text.print("  sig(ln x-xo)= ");
  text.printNumber(sigma);
  text.newline();
}

}  // namespace

// Here c is the ratio S / M before any location is added, and c * c + 1 equals exp(sigma * sigma).
// For mu = 0 and sigma = 1, c is about 1.311, M about 1.649 and S about 2.161. A sigma above about
// 13.3 takes c out of the range of a float, and a very negative mu can round M to 0; both give
// nullopt.
std::optional<LognormalMoments> lognormalMoments(float mu, float sigma) {
  const float c =
      static_cast<float>(std::sqrt(std::exp(static_cast<Extended>(sigma) * sigma) - 1));
  LognormalMoments moments;
  moments.M = static_cast<float>(std::exp(static_cast<Extended>(mu)) *
                                 std::sqrt(static_cast<Extended>(c) * c + 1));
  moments.S = static_cast<float>(static_cast<Extended>(c) * moments.M);
  if (!std::isfinite(c) || !std::isfinite(moments.M) || !std::isfinite(moments.S) ||
      !(moments.M > 0)) {
    return std::nullopt;
  }
  return moments;
}

// In exact arithmetic the argument reduces to sigma / 2, so the mean lies above the median: sigma
// = 1 gives about 0.69. M must be the mean without the location, as lognormalMoments returns it.
float lognormalMeanFraction(float M, float mu, float sigma) {
  return normalCdf(static_cast<float>((std::log(static_cast<Extended>(M)) - mu) / sigma));
}

// The line works in ln(t - xo), and natural takes its result back to a time. With mu = 2, sigma =
// 0.5 and xo = 10, the fraction 0.5 gives 2 on the line and about 17.39 as a time. The lambdas
// hold copies, so the paper may outlive this call.
ProbabilityPaper lognormalPaper(float mu, float sigma, float xo) {
  ProbabilityPaper paper;
  paper.ordinate = [](float F) { return static_cast<Extended>(normalQuantile(F)); };
  paper.line = [=](float F) {
    return static_cast<Extended>(mu) + static_cast<Extended>(sigma) * normalQuantile(F);
  };
  paper.natural = [=](Extended u) { return std::exp(u) + xo; };
  return paper;
}

AnalysisExit runLognormalAnalysis(ProgramState& state, Machine& machine) {
  TextScreen& text = machine.text;
  Sample& sample = state.sample;
  FitResults& fit = state.fit;
  const AnalysisOptions& options = state.options;

  printHeader(machine, sample, "Lognormal");
  if (const auto problem = findSampleProblem(state, kLognormalCode)) {
    return abandonAnalysis(machine, options, *problem);
  }
  const LocationChoice location = chooseLocation(state, machine, kLognormalCode);
  if (!location.problem.empty()) return abandonAnalysis(machine, options, location.problem);
  const float xo = location.xo;
  fillPlotPoints(sample, xo);

  const NormalParameters graph = normalLineFit(location.sums, sample.pointCount);
  // Stored before the second estimate is tried, so that these values remain for the percentile
  // line if it fails or is left out.
  fit.lnMean = graph.mean;
  fit.lnSigma = graph.sigma;
  printLogLine(machine, "by GRAPH", xo, graph.mean, graph.sigma);
  if (const auto moments = lognormalMoments(graph.mean, graph.sigma)) {
    fit.xmean = static_cast<float>(static_cast<Extended>(moments->M) + xo);
    fit.sigx = moments->S;
    printMoments(machine, "  xmean= ", *moments, xo);
    text.print("  cc= ");
    text.printNumber(location.cc);
    text.newline();
  } else {
    printNotice(machine, notice::kLogSigmaLarge);
  }

  if (options.analysisMode != kPreRankedMode) {
    bool fitted = true;
    // With no suspensions the estimate comes directly from the sums of the logarithms, without
    // iteration.
    if (sample.sampleSize == sample.pointCount) {
      const NormalParameters moments = sampleMeanAndDeviation(location.sums, sample.pointCount);
      fit.lnMean = moments.mean;
      fit.lnSigma = moments.sigma;
    } else {
      std::vector<long double> suspensions;
      const std::size_t N = std::min<std::size_t>(observationCount(sample), sample.dataValues.size());
      for (std::size_t i = 0; i < N; ++i) {
        if (sample.dataValues[i] < 0) {
          // A suspension is stored as a negative time, so the sign is removed before the location
          // is subtracted: -50 with xo = 10 becomes ln 40, about 3.69.
          suspensions.push_back(std::log(-static_cast<Extended>(sample.dataValues[i]) - xo));
        }
      }
      const NormalParameters failures = failureMeanAndSpread(location.sums, sample.pointCount);
      const CensoredNormalFit mle = censoredNormalFit(suspensions, sample.pointCount,
                                                      failures.mean, failures.sigma, graph.mean,
                                                      graph.sigma);
      if (!mle.valid) {
        fitted = false;
        printNotice(machine, notice::kMaxLikelihoodFailed);
      } else {
        // A fit that is valid but has not converged is still used, after its notice.
        if (!mle.converged) printConvergenceFailure(machine, mle.iterations);
        fit.lnMean = mle.mu;
        fit.lnSigma = mle.sigma;
      }
    }
    if (fitted) {
      printLogLine(machine, "by MAXLLHD", xo, fit.lnMean, fit.lnSigma);
      if (const auto moments = lognormalMoments(fit.lnMean, fit.lnSigma)) {
        fit.xmean = static_cast<float>(static_cast<Extended>(moments->M) + xo);
        fit.sigx = moments->S;
        text.print(pictureNumber("  x.## =",
                                 lognormalMeanFraction(moments->M, fit.lnMean, fit.lnSigma)));
        printMoments(machine, " xmean= ", *moments, xo);
        text.newline();
      } else {
        // Clears the moments of the line fit, which would not belong to the new log mean and
        // deviation. Those two stay, and the percentile is still taken from them.
        fit.xmean = 0;
        fit.sigx = 0;
        printNotice(machine, notice::kLogSigmaLarge);
      }
    }
  }

  const PercentileResult percentile =
      percentileBound(observationCount(sample), options.percentile, options.confidencePct,
                      lognormalPaper(fit.lnMean, fit.lnSigma, xo));
  fit.percentileBound = percentile.bound;
  printPercentileLine(machine, options, percentile);
  return finishReport(machine, options);
}

}  // namespace velmora
