#include "plot/probability_plot.h"

#include <algorithm>
#include <cmath>

#include "analysis/sample_checks.h"
#include "platform/file_system.h"
#include "platform/graphics_adapter.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "platform/number_format.h"
#include "plot/plot_file.h"
#include "plot/xy4plot.h"
#include "stats/binomial_ranks.h"
#include "stats/extended.h"
#include "stats/stat_library.h"

namespace velmora {
namespace {

constexpr const char* kValueField = "##.##";
constexpr const char* kConfidenceField = "[## CR]=";
constexpr int16_t kFrameSetUp = 1;
constexpr int16_t kClippedLine = 2;
constexpr int16_t kCircles = 3;
constexpr int kMinimumPlotEntries = 100;
constexpr int kBandSampleDivisor = 20;  // one band point per 20 observations

// BASIC's STR$ of a whole number: a blank before a value that is not negative.
std::string decimalText(int value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::string field(const std::string& label, float value) {
  return label + pictureNumber(kValueField, value) + " ";
}

void ensureEntries(std::vector<float>& values, size_t count) {
  if (values.size() < count) values.resize(count);
}

bool allFinite(int n, const std::vector<float>& xs, const std::vector<float>& ys) {
  for (int k = 0; k < n; ++k) {
    if (!std::isfinite(xs[k]) || !std::isfinite(ys[k])) return false;
  }
  return true;
}

struct Labels {
  std::string title;
  std::string xTitle;
  std::string yTitle;
};

Labels probabilityLabels(const ProgramState& state) {
  const Distribution dist = state.options.distribution;
  Labels labels;
  labels.title = probabilityPlotTitle(state);
  if (dist == Distribution::Normal) {
    labels.xTitle = "x";
  } else {
    labels.xTitle = state.fit.xo == 0.0f ? "ln x" : "ln (x - xo)";
  }
  labels.yTitle = dist == Distribution::Weibull ? "Weibull Scale" : "Normal Scale";
  return labels;
}

// Screen plotter call with a mode of its own variable.
void drawPoints(ProgramState& state, GraphicsAdapter& graphics, const Labels& labels, int n, int16_t mode) {
  int16_t nPoints = static_cast<int16_t>(n);
  int16_t Qflg = mode;
  XY4PLOT(nPoints, state.sample.plotX, state.sample.plotY, Qflg, labels.title, labels.xTitle, labels.yTitle,
          state.plotParams, state.xyPlotState, graphics, nullptr);
}

void selectColour(const ProgramState& state, GraphicsAdapter& graphics, int16_t colour) {
  if (state.screenModeCode == 9) graphics.setForeground(colour);
}

// The fitted line between the median ranks of ranks 1 and N (or the first
// and last pre-ranked fractions), cut to the x range in the plot file only.
void fittedLine(ProgramState& state, GraphicsAdapter& graphics, const Labels& labels,
                const PlotPaper& paper, const AxisBox& box, PlotFile& file) {
  Sample& s = state.sample;
  const int n = failureCount(s);
  const float N = s.sampleSize;
  float Flo = 0.7f / (N + 0.4f);
  float Fhi = (N - 0.3f) / (N + 0.4f);
  if (state.options.analysisMode == AnalysisMode::PreRanked && n >= 1) {
    Flo = s.pointRanks[0];
    Fhi = s.pointRanks[static_cast<size_t>(n) - 1];
  }
  s.plotY[0] = paper.ordinate(Flo);
  s.plotX[0] = paper.abscissa(Flo);
  s.plotY[1] = paper.ordinate(Fhi);
  s.plotX[1] = paper.abscissa(Fhi);
  if (!allFinite(2, s.plotX, s.plotY)) return;
  selectColour(state, graphics, state.colours.lineColour);
  drawPoints(state, graphics, labels, 2, kClippedLine);

  file.control(kCommandLine);
  file.line("SP2;");
  file.control(kSolidLine);
  float x1 = s.plotX[0], y1 = s.plotY[0], x2 = s.plotX[1], y2 = s.plotY[1];
  if (x1 < box.xmin && x2 != x1) {
    y1 = y1 + (y2 - y1) * (box.xmin - x1) / (x2 - x1);
    x1 = box.xmin;
  }
  file.point(x1, y1);
  if (x2 > box.xmax && x2 != x1) {
    y2 = y1 + (y2 - y1) * (box.xmax - x1) / (x2 - x1);
    x2 = box.xmax;
  }
  file.point(x2, y2);
}

// One band: its fractions stored, the points inside the axis box written,
// the whole band drawn clipped on the screen.
void drawBand(ProgramState& state, GraphicsAdapter& graphics, const Labels& labels, const PlotPaper& paper,
              const AxisBox& box, PlotFile& file, const std::array<float, 30>& fractions) {
  Sample& s = state.sample;
  const int count = state.bands.bandCount;
  file.control(kDashedLine);
  for (int k = 0; k < count; ++k) {
    s.plotY[k] = paper.ordinate(fractions[k]);
    if (box.containsX(s.plotX[k]) && box.containsY(s.plotY[k])) file.point(s.plotX[k], s.plotY[k]);
  }
  if (allFinite(count, s.plotX, s.plotY)) drawPoints(state, graphics, labels, count, kClippedLine);
}

void confidenceBands(ProgramState& state, GraphicsAdapter& graphics, const Labels& labels,
                     const PlotPaper& paper, const AxisBox& box, PlotFile& file) {
  Sample& s = state.sample;
  std::vector<float> abscissae;
  computeConfidenceBands(observationCount(s), s.sampleSize, state.options.confidencePct, paper, state.bands,
                         abscissae);
  std::copy(abscissae.begin(), abscissae.end(), s.plotX.begin());
  selectColour(state, graphics, state.colours.boundColour);
  drawBand(state, graphics, labels, paper, box, file, state.bands.lowerBand);
  drawBand(state, graphics, labels, paper, box, file, state.bands.upperBand);
}

}  // namespace

float PlotPaper::ordinate(float F) const {
  if (distribution == Distribution::Weibull) {
    return static_cast<float>(std::log(-std::log(1.0L - static_cast<Extended>(F))));
  }
  return screenNormalQuantile(F);
}

float PlotPaper::abscissa(float F) const {
  switch (distribution) {
    case Distribution::Normal: return fit.xmean + fit.sigx * screenNormalQuantile(F);
    case Distribution::Lognormal: return fit.lnMean + fit.lnSigma * screenNormalQuantile(F);
    default: {
      const auto logScale = static_cast<float>(std::log(static_cast<Extended>(fit.scale) - fit.xo));
      return logScale + ordinate(F) / fit.shape;
    }
  }
}

float PlotPaper::quantile(float F) const {
  switch (distribution) {
    case Distribution::Normal: return abscissa(F);
    case Distribution::Lognormal:
      return static_cast<float>(std::exp(static_cast<Extended>(abscissa(F)))) + fit.xo;
    default: return weibullQuantile(F, fit.scale, fit.shape, fit.xo);
  }
}

float PlotPaper::bandAbscissa(float F) const {
  if (distribution != Distribution::Weibull) return abscissa(F);
  return static_cast<float>(std::log(static_cast<Extended>(quantile(F)) - fit.xo));
}

bool fitIsDrawable(Distribution distribution, const FitResults& fit) {
  switch (distribution) {
    case Distribution::Normal: return std::isfinite(fit.xmean) && std::isfinite(fit.sigx);
    case Distribution::Lognormal:
      return std::isfinite(fit.lnMean) && std::isfinite(fit.lnSigma) && std::isfinite(fit.xo);
    default:
      return std::isfinite(fit.shape) && std::isfinite(fit.scale) && std::isfinite(fit.xo) &&
             fit.shape > 0.0f && fit.scale > fit.xo;
  }
}

std::string probabilityPlotTitle(const ProgramState& state) {
  std::string title = state.formValues[2] + " Data";
  const AnalysisOptions& o = state.options;
  if (o.fitLineFlag != 0.0f && o.confidencePct != 50) {
    const std::string level = decimalText(o.confidencePct);
    title += " with" + decimalText(100 - o.confidencePct) + "%," +
             level.substr(level.size() >= 2 ? level.size() - 2 : 0) + "%CR";
  }
  return title;
}

std::string parameterLabels(Distribution distribution, const FitResults& fit) {
  switch (distribution) {
    case Distribution::Normal: return field("mu =", fit.xmean) + field(" sigma =", fit.sigx);
    case Distribution::Lognormal:
      if (fit.xo > 0.0f) {
        return field("mu(ln x-x@o) =", fit.lnMean) + field(" sigma(ln x-x@o) =", fit.lnSigma) +
               field(" x@o =", fit.xo);
      }
      return field("mu(ln x) =", fit.lnMean) + field(" sigma(ln x) =", fit.lnSigma);
    default: {
      std::string text = field("shape =", fit.shape) + field(" scale(=x@6@3) =", fit.scale);
      if (fit.xo > 0.0f) text += field(" x@o =", fit.xo);
      return text;
    }
  }
}

std::string boundLabel(const AnalysisOptions& options, const FitResults& fit) {
  if (options.fitLineFlag == 0.0f || fit.percentileBound == 0.0f || options.confidencePct == 50) {
    return " ";
  }
  return options.percentilePlotLabel + pictureNumber(kConfidenceField, options.confidencePct) +
         pictureNumber(kValueField, fit.percentileBound);
}

void computeConfidenceBands(int observations, float sampleSize, int confidencePct, const PlotPaper& paper,
                            BandArrays& bands, std::vector<float>& abscissae) {
  const int N = observations;
  const int step = bandStep(N);
  const std::vector<int> ranks = bandRanks(N, step);
  const float alpha = static_cast<float>(100 - confidencePct) / 100.0f;
  std::vector<float> table;
  rankTable(static_cast<int16_t>(step), static_cast<int16_t>(N), alpha, table, RANK_TOLERANCE);
  const int count = static_cast<int>(std::min({ranks.size(), table.size(), bands.bandX.size()}));
  bands.bandCount = static_cast<int16_t>(count);

  abscissae.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const float F = (static_cast<float>(ranks[static_cast<size_t>(k)]) - 0.3f) / (sampleSize + 0.4f);
    abscissae[static_cast<size_t>(k)] = paper.bandAbscissa(F);
    bands.bandX[k] = paper.quantile(F);
  }
  for (int k = 0; k < count; ++k) {
    bands.lowerBand[k] = table[static_cast<size_t>(k)];
    // By the binomial's symmetry the upper band mirrors the lower one.
    bands.upperBand[k] = 1.0f - table[static_cast<size_t>(count - 1 - k)];
  }
}

int bandStep(int N) { return N / kBandSampleDivisor + 1; }

std::vector<int> bandRanks(int N, int s) {
  std::vector<int> ranks;
  if (N < 1 || s < 1) return ranks;
  const int middle = (N + 1) / 2;
  int m = 0;
  for (int r = 1; r <= middle; r += s) {
    ranks.push_back(r);
    ++m;
  }
  const int last = ranks.back();
  int first = N - (m - 1) * s;
  if (first == last) first += s;  // the middle rank of an odd N once
  for (int r = first; r <= N; r += s) ranks.push_back(r);
  return ranks;
}

void setUpGraphScreen(const ProgramState& state, GraphicsAdapter& graphics) {
  switch (state.screenModeCode) {
    case 9:
      graphics.setMode(9);
      graphics.setColours(state.colours.foreColour, state.colours.backColour);
      // For front ends that put several items into one cell: which is which.
      graphics.setColourRoles(GraphColourRoles{state.colours.gridColour, state.colours.pointColour,
                                               state.colours.lineColour, state.colours.boundColour});
      break;
    default:
      graphics.setMode(state.screenModeCode);
      // The monochrome screens draw in colour 1 on 0.
      graphics.setColours(1, 0);
      break;
  }
  graphics.clear();
}

void enterGraphScreen(const ProgramState& state, Machine& machine) {
  if (state.screenModeCode == 9) machine.text.setRows(43);
  setUpGraphScreen(state, machine.graphics);
  if (state.screenModeCode == 9) setBorderColour(machine, state.colours.backColour);
}

std::string probabilityPlot(ProgramState& state, GraphicsAdapter& graphics, FileSystem& files) {
  Sample& s = state.sample;
  const int n = failureCount(s);
  ensureEntries(s.plotX, std::max(n, kMinimumPlotEntries));
  ensureEntries(s.plotY, std::max(n, kMinimumPlotEntries));
  const Labels labels = probabilityLabels(state);

  drawPoints(state, graphics, labels, n, kFrameSetUp);
  selectColour(state, graphics, state.colours.pointColour);
  drawPoints(state, graphics, labels, n, kCircles);

  const AxisBox box = axisBox(state.plotParams);
  PlotFile file;
  file.header(box);
  file.line(labels.title);
  file.line(parameterLabels(state.options.distribution, state.fit) + boundLabel(state.options, state.fit));
  file.line(labels.xTitle);
  file.line(labels.yTitle);
  file.control(kDataSymbol);
  for (int j = 0; j < n; ++j) file.point(s.plotX[j], s.plotY[j]);

  // Bands that are not drawn leave nothing for the CDF plot to draw.
  state.bands.bandCount = 0;
  const PlotPaper paper{state.options.distribution, state.fit};
  if (state.options.fitLineFlag != 0.0f && fitIsDrawable(paper.distribution, paper.fit)) {
    fittedLine(state, graphics, labels, paper, box, file);
    if (state.options.confidencePct != 50) confidenceBands(state, graphics, labels, paper, box, file);
  }

  file.close(files);
  return file.name();
}

}  // namespace velmora
