#include "plot/cdf_plot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/sample_checks.h"
#include "model/program_state.h"
#include "platform/file_system.h"
#include "platform/graphics_adapter.h"
#include "plot/plot_file.h"
#include "plot/probability_plot.h"
#include "plot/xy4plot.h"

namespace velmora {
namespace {

constexpr int16_t kFrameSetUp = 1;
constexpr int16_t kClippedLine = 2;
constexpr int kCurvePoints = 100;  // the fitted curve in hundredths of the fraction axis
constexpr float kHalfFailed = 0.5f;

struct Labels {
  std::string title;
  std::string xTitle = "x";
  std::string yTitle;
};

Labels cdfLabels(const ProgramState& state) {
  Labels labels;
  labels.title = state.formValues[2] + " Data";
  switch (state.options.distribution) {
    case Distribution::Normal: labels.yTitle = "Normal CDF"; break;
    case Distribution::Lognormal: labels.yTitle = "Lognormal CDF"; break;
    default: labels.yTitle = "Weibull CDF"; break;
  }
  return labels;
}

void draw(ProgramState& state, GraphicsAdapter& graphics, const Labels& labels, int n,
          std::vector<float>& xs, std::vector<float>& ys, int16_t mode) {
  int16_t nPoints = static_cast<int16_t>(n);
  int16_t Qflg = mode;
  XY4PLOT(nPoints, xs, ys, Qflg, labels.title, labels.xTitle, labels.yTitle, state.plotParams,
          state.xyPlotState, graphics, nullptr);
}

void selectColour(const ProgramState& state, GraphicsAdapter& graphics, int16_t colour) {
  if (state.screenModeCode == 9) graphics.setForeground(colour);
}

bool allFinite(int n, const std::vector<float>& xs, const std::vector<float>& ys) {
  for (int k = 0; k < n; ++k) {
    if (!std::isfinite(xs[k]) || !std::isfinite(ys[k])) return false;
  }
  return true;
}

// Fraction F_j for j = 1..n; F_0, which only a single failure would ask
// for, is the start of the curve at 0.
float fraction(const Sample& s, int j) { return j >= 1 ? s.pointRanks[j - 1] : 0.0f; }
float value(const Sample& s, int j) { return s.pointValues[j - 1]; }

// The step curve S(1) = (x_1, 0), S(m) = (x_((m+1) div 2), F_(m div 2)) in
// two halves of n points that share S(n); it ends at (x_n, F_(n-1)).
void stepCurve(ProgramState& state, GraphicsAdapter& graphics, const Labels& labels, int n,
               PlotFile& file) {
  Sample& s = state.sample;
  s.plotX[0] = value(s, 1);
  s.plotY[0] = 0.0f;
  for (int k = 2; k <= n; ++k) {
    s.plotX[k - 1] = value(s, (k + 1) / 2);
    s.plotY[k - 1] = fraction(s, k / 2);
  }
  selectColour(state, graphics, state.colours.pointColour);
  draw(state, graphics, labels, n, s.plotX, s.plotY, kClippedLine);
  for (int k = 0; k < n; ++k) file.point(s.plotX[k], s.plotY[k]);

  for (int k = 1; k <= n; ++k) {
    s.plotX[k - 1] = value(s, (n + k) / 2);
    s.plotY[k - 1] = fraction(s, (n + k - 1) / 2);
  }
  draw(state, graphics, labels, n, s.plotX, s.plotY, kClippedLine);
  for (int k = 0; k < n; ++k) file.point(s.plotX[k], s.plotY[k]);
}

// The fitted distribution function from (xo, 0) up to the top of the
// fraction axis; only points inside the x range go into the file.
void fittedCurve(ProgramState& state, GraphicsAdapter& graphics, const Labels& labels, const AxisBox& box,
                 PlotFile& file) {
  Sample& s = state.sample;
  const PlotPaper paper{state.options.distribution, state.fit};
  file.control(kCommandLine);
  file.line("SP2;");
  file.control(kSolidLine);
  // The curve starts at the location, which the Normal fit does not have.
  const float start = state.options.distribution == Distribution::Normal ? 0.0f : state.fit.xo;
  s.plotX[0] = start;
  s.plotY[0] = 0.0f;
  if (box.containsX(start)) file.point(s.plotX[0], s.plotY[0]);
  for (int k = 2; k <= kCurvePoints; ++k) {
    const float F = static_cast<float>(k - 1) / 100.0f * box.ymax;
    s.plotY[k - 1] = F;
    s.plotX[k - 1] = paper.quantile(F);
    if (box.containsX(s.plotX[k - 1])) file.point(s.plotX[k - 1], s.plotY[k - 1]);
  }
  if (!allFinite(kCurvePoints, s.plotX, s.plotY)) return;
  selectColour(state, graphics, state.colours.lineColour);
  draw(state, graphics, labels, kCurvePoints, s.plotX, s.plotY, kClippedLine);
}

// The probability plot's bands, on the screen only.
void screenBands(ProgramState& state, GraphicsAdapter& graphics, const Labels& labels) {
  const BandArrays& bands = state.bands;
  const int count = bands.bandCount;
  if (count < 1) return;
  std::vector<float> xs(bands.bandX.begin(), bands.bandX.begin() + count);
  std::vector<float> upper(bands.upperBand.begin(), bands.upperBand.begin() + count);
  std::vector<float> lower(bands.lowerBand.begin(), bands.lowerBand.begin() + count);
  selectColour(state, graphics, state.colours.boundColour);
  if (allFinite(count, xs, upper)) draw(state, graphics, labels, count, xs, upper, kClippedLine);
  if (allFinite(count, xs, lower)) draw(state, graphics, labels, count, xs, lower, kClippedLine);
}

}  // namespace

std::string cdfPlot(ProgramState& state, GraphicsAdapter& graphics, FileSystem& files) {
  Sample& s = state.sample;
  const int n = failureCount(s);
  if (s.plotX.size() < static_cast<size_t>(std::max(n, kCurvePoints))) {
    s.plotX.resize(static_cast<size_t>(std::max(n, kCurvePoints)));
  }
  if (s.plotY.size() < s.plotX.size()) s.plotY.resize(s.plotX.size());
  graphics.clear();
  const Labels labels = cdfLabels(state);

  if (n >= 1) {
    const float lastFraction = fraction(s, n);
    s.plotX[0] = value(s, 1);
    s.plotY[0] = 0.0f;
    s.plotX[1] = value(s, n);
    s.plotY[1] = lastFraction < kHalfFailed ? lastFraction : 1.0f;
    draw(state, graphics, labels, 2, s.plotX, s.plotY, kFrameSetUp);
  }

  const AxisBox box = axisBox(state.plotParams);
  PlotFile file;
  file.header(box);
  file.line(labels.title);
  file.line(parameterLabels(state.options.distribution, state.fit) + " ");
  file.line(labels.xTitle);
  file.line(labels.yTitle);
  file.control(kSolidLine);
  if (n >= 1) stepCurve(state, graphics, labels, n, file);

  if (n >= 1 && state.options.fitLineFlag != 0.0f && fitIsDrawable(state.options.distribution, state.fit)) {
    fittedCurve(state, graphics, labels, box, file);
    if (state.options.confidencePct != 50) screenBands(state, graphics, labels);
  }

  file.close(files);
  return file.name();
}

}  // namespace velmora
