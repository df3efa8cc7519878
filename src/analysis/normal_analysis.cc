/*
 * Fits a normal distribution to the failure times as they stand, with the location fixed at 0, and
 * prints the report. A line through the plotted points gives the first mean and deviation; outside
 * the pre-ranked mode a second estimate replaces them, directly from the sums for a complete
 * sample or by a censored fit when there are suspensions. The percentile line then uses whichever
 * pair was stored last. The helpers that work on sums take values on any scale, so sums of
 * logarithms serve as well.
 */
#include "analysis/normal_analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/analysis_report.h"
#include "analysis/censored_normal_fit.h"
#include "analysis/sample_checks.h"
#include "analysis/stat_library.h"
#include "platform/machine.h"
#include "model/program_state.h"

namespace velmora {
namespace {

using Extended = long double;

constexpr int16_t kPreRankedMode = 2;

// Expects a failure fraction for each failure value, since both are read with the same index. The
// arrays are never shrunk, so only the leading entries, one per failure, belong to this sample.
void fillPlotPoints(Sample& sample) {
  const std::span<const float> values = failureValues(sample);
  const std::span<const float> fractions = failureFractions(sample);
  const std::size_t minimum = std::max<std::size_t>(values.size(), 100);
  if (sample.plotX.size() < minimum) sample.plotX.resize(minimum);
  if (sample.plotY.size() < minimum) sample.plotY.resize(minimum);
  for (std::size_t j = 0; j < values.size(); ++j) {
    sample.plotX[j] = values[j];
    sample.plotY[j] = normalQuantile(fractions[j]);
  }
}

}  // namespace

// Regresses x on y, so the slope is sigma and the value at y = 0 is the mean. For the points (8,
// -1), (10, 0), (12, 1) the sums give sigma = 12 / 6 = 2 and mean = 30 / 3 = 10. At least two
// different ordinates are needed, or the divisor is 0.
NormalParameters normalLineFit(const RegressionSums& s, float n) {
  NormalParameters line;
  const Extended count = n;
  line.sigma = static_cast<float>((count * s.Sxy - static_cast<Extended>(s.Sx) * s.Sy) /
                                  (count * s.Syy - static_cast<Extended>(s.Sy) * s.Sy));
  line.mean = static_cast<float>((s.Sx - static_cast<Extended>(line.sigma) * s.Sy) / count);
  return line;
}

// The variance has the divisor n - 1, so n must be at least 2. For 8, 10, 12 it is (3 * 308 - 900)
// / (2 * 3) = 4, which gives a sigma of 2.
NormalParameters sampleMeanAndDeviation(const RegressionSums& s, float n) {
  NormalParameters sample;
  const Extended count = n;
  sample.mean = static_cast<float>(s.Sx / count);
  sample.sigma = static_cast<float>(
      std::sqrt((count * s.Sxx - static_cast<Extended>(s.Sx) * s.Sx) / ((count - 1) * count)));
  return sample;
}

// Unlike sampleMeanAndDeviation this divides by n, the form handed to the censored fit: for 8, 10,
// 12 the spread is about 1.63 instead of 2. A single failure is allowed and gives about 0.
NormalParameters failureMeanAndSpread(const RegressionSums& s, float n) {
  NormalParameters failures;
  const Extended count = n;
  failures.mean = static_cast<float>(s.Sx / count);
  // Rounding may take the difference a hair below 0 for nearly equal values.
  const Extended square =
      std::max(0.0L, s.Sxx / count - static_cast<Extended>(failures.mean) * failures.mean);
  failures.sigma = static_cast<float>(std::sqrt(square));
  return failures;
}

// The line already gives a time, so natural returns its argument unchanged. With mean = 10 and
// sigma = 2, a fraction of about 0.841 lies one deviation up, at 12.
ProbabilityPaper normalPaper(float mean, float sigma) {
  ProbabilityPaper paper;
  paper.ordinate = [](float F) { return static_cast<Extended>(normalQuantile(F)); };
  paper.line = [=](float F) {
    return static_cast<Extended>(mean) + static_cast<Extended>(sigma) * normalQuantile(F);
  };
  paper.natural = [](Extended u) { return u; };
  return paper;
}

AnalysisExit runNormalAnalysis(ProgramState& state, Machine& machine) {
  TextScreen& text = machine.text;
  Sample& sample = state.sample;
  FitResults& fit = state.fit;
  const AnalysisOptions& options = state.options;

  printHeader(machine, sample, "Normal");
  if (const auto problem = findSampleProblem(state, kNormalCode)) {
    return abandonAnalysis(machine, options, *problem);
  }
  text.newline();
  fit.xo = 0;
  const int16_t n = failureCount(sample);
  const RegressionSums sums =
      regressionSums(failureValues(sample), 0, failureFractions(sample), n, kNormalCode);
  const std::optional<float> cc = correlationCoefficient(sums, n);
  // The slope has the sign of cc, so this check also keeps a zero or negative sigma out of the
  // results below. The negated comparison refuses NaN as well.
  if (!cc || !(*cc > 0)) return abandonAnalysis(machine, options, notice::kNoLine);
  fit.ccTable[0] = *cc;
  fillPlotPoints(sample);

  const NormalParameters graph = normalLineFit(sums, sample.pointCount);
  // These stay in force when the second estimate is skipped or turns out invalid.
  fit.xmean = graph.mean;
  fit.sigx = graph.sigma;
  text.print("by GRAPH  xmean= ");
  text.printNumber(fit.xmean);
  text.print(" sigx= ");
  text.printNumber(fit.sigx);
  text.print(" covx= ");
  printQuotient(machine, fit.sigx, fit.xmean);
  text.print(" cc= ");
  text.printNumber(*cc);
  text.newline();

  if (options.analysisMode != kPreRankedMode) {
    bool fitted = true;
    if (sample.sampleSize == sample.pointCount) {
      const NormalParameters moments = sampleMeanAndDeviation(sums, sample.pointCount);
      fit.xmean = moments.mean;
      fit.sigx = moments.sigma;
    } else {
      std::vector<long double> suspensions;
      const std::size_t N = std::min<std::size_t>(observationCount(sample), sample.dataValues.size());
      for (std::size_t i = 0; i < N; ++i) {
        // Suspensions are marked by a negative sign, and the fit receives their plain times: -50
        // goes in as 50.
        if (sample.dataValues[i] < 0) suspensions.push_back(-sample.dataValues[i]);
      }
      const NormalParameters failures = failureMeanAndSpread(sums, sample.pointCount);
      const CensoredNormalFit mle = censoredNormalFit(suspensions, sample.pointCount,
                                                      failures.mean, failures.sigma, graph.mean,
                                                      graph.sigma);
      // An invalid fit leaves the stored pair alone and suppresses the second result line. One
      // that merely did not converge is reported and then used.
      if (!mle.valid) {
        fitted = false;
        printNotice(machine, notice::kMaxLikelihoodFailed);
      } else {
        if (!mle.converged) {
          printConvergenceFailure(machine, mle.iterations);
        }
        fit.xmean = mle.mu;
        fit.sigx = mle.sigma;
      }
    }
    if (fitted) {
      // The distribution is symmetric, so its median and mean are the same number and one value
      // serves both labels.
      text.print("by MAXLLHD  x.50 = xmean= ");
      text.printNumber(fit.xmean);
      text.print("  sigx= ");
      text.printNumber(fit.sigx);
      text.print("  covx= ");
      printQuotient(machine, fit.sigx, fit.xmean);
      text.newline();
    }
  }

  // The paper is built from the stored pair rather than from graph, so that the bound matches the
  // last result printed.
  const PercentileResult percentile = percentileBound(
      observationCount(sample), options.percentile, options.confidencePct,
      normalPaper(fit.xmean, fit.sigx));
  fit.percentileBound = percentile.bound;
  printPercentileLine(machine, options, percentile);
  text.newline();
  return finishReport(machine, options);
}

}  // namespace velmora
