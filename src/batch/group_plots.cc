#include "batch/group_plots.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "stats/chi_square.h"
#include "stats/likelihood_contour.h"
#include "stats/standard_normal.h"
#include "stats/survival_table.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Points of each fitted curve, evenly spaced on the time axis.
constexpr int kCurvePoints = 120;
constexpr int kContourPoints = 180;
// The axes reach this fraction past the regions.
constexpr double kTickPadding = 0.15;
// The probabilities of the y axis's ticks, in per cent.
constexpr double kProbabilityTicks[] = {0.1, 0.5, 1, 2, 5, 10, 20, 30, 50, 63.2, 80, 90, 95, 99, 99.9};

// Weibull paper (ln(-ln(1 - F))) for the Weibull and Exponential rows, the
// normal probability scale for the others.
bool weibullPaper(const stats::DistributionEntry& row) {
  return row.id == stats::FamilyId::Weibull || row.id == stats::FamilyId::Exponential;
}

double paperY(const stats::DistributionEntry& row, double F) {
  if (!(F > 0 && F < 1)) return std::nan("");
  return weibullPaper(row) ? std::log(-std::log1p(-F)) : stats::normalQuantile(F);
}

double timeX(const stats::DistributionEntry& row, double t) {
  return row.positiveSupport ? (t > 0 ? std::log10(t) : std::nan("")) : t;
}

// The exact fit's natural parameters in the row's order, the location taken
// off those reported with it added.
std::optional<std::vector<double>> fittedNatural(const stats::DistributionEntry& row,
                                                 const MleReport& report) {
  std::vector<double> natural;
  for (const stats::DistributionParameter& p : row.parameters) {
    const auto it = std::find_if(report.parameters.begin(), report.parameters.end(),
                                 [&](const stats::NamedEstimate& e) { return e.name == p.name; });
    if (it == report.parameters.end()) return std::nullopt;
    natural.push_back(it->value.estimate - (p.addsLocation ? report.xo : 0));
  }
  return natural;
}

// The nonparametric points (t, F) of one group's record.
std::vector<std::pair<double, double>> groupPoints(const SampleRecord& group, const DistributionRecord& a) {
  std::vector<std::pair<double, double>> out;
  if (group.nonparametric) {
    for (const stats::TurnbullInterval& c : group.nonparametric->intervals)
      if (c.cdf < 1) out.push_back({c.right, c.cdf});
    return out;
  }
  std::vector<stats::Observation> observations;
  for (float v : a.sample.dataValues)
    observations.push_back(v < 0 ? stats::rightCensored(-v) : stats::exactFailure(v));
  const stats::SurvivalTable table = stats::survivalTable(observations, stats::SurvivalMethod::KaplanMeier,
                                                          stats::SurvivalBounds::Plain, 0.95);
  for (const stats::SurvivalRow& r : table.rows)
    if (r.failed > 0 && r.R > 0) out.push_back({r.t, 1 - r.R});
  return out;
}

Status writeSvg(const std::string& path, const std::string& svg, ExistingFile existing) {
  if (std::optional<std::string> problem = writeFileWhole(path, svg, existing))
    return Status::fileError(*problem);
  return {};
}

}  // namespace

Chart groupProbabilityChart(const std::vector<SampleRecord>& groups, size_t analysis) {
  Chart chart;
  if (groups.empty() || analysis >= groups[0].analyses.size()) return chart;
  const stats::DistributionEntry& row = stats::distributionEntry(groups[0].analyses[analysis].fitted);
  chart.title = fs::path(groups[0].path).filename().string() + ": " + std::string(row.displayName) +
                " probability plot by group";
  chart.xLabel = "t";
  chart.yLabel = "F(t), %";
  double tLow = INFINITY, tHigh = -INFINITY;
  for (const SampleRecord& g : groups) {
    if (analysis >= g.analyses.size()) continue;
    const DistributionRecord& a = g.analyses[analysis];
    ChartSeries s;
    s.name = g.group;
    const std::vector<std::pair<double, double>> points = groupPoints(g, a);
    for (const auto& [t, F] : points) {
      s.points.push_back({timeX(row, t), paperY(row, F)});
      tLow = std::min(tLow, t);
      tHigh = std::max(tHigh, t);
    }
    if (a.mleReport && !points.empty()) {
      if (const std::optional<std::vector<double>> natural = fittedNatural(row, *a.mleReport)) {
        const double from = points.front().first, to = points.back().first;
        for (int i = 0; i <= kCurvePoints; ++i) {
          const double u = static_cast<double>(i) / kCurvePoints;
          const double t =
              row.positiveSupport && from > 0 ? from * std::pow(to / from, u) : from + (to - from) * u;
          s.line.push_back({timeX(row, t), paperY(row, row.cdf(*natural, a.mleReport->xo, t))});
        }
      }
    }
    chart.series.push_back(std::move(s));
  }
  if (std::isfinite(tLow))
    chart.xTicks = row.positiveSupport && tLow > 0 ? logTicks(tLow, tHigh) : linearTicks(tLow, tHigh);
  double yLow = INFINITY, yHigh = -INFINITY;
  for (const ChartSeries& s : chart.series)
    for (const ChartPoint& p : s.points)
      if (std::isfinite(p.y)) yLow = std::min(yLow, p.y), yHigh = std::max(yHigh, p.y);
  for (double pct : kProbabilityTicks) {
    const double y = paperY(row, pct / 100);
    if (y >= yLow - 0.5 && y <= yHigh + 0.5) {
      char label[16];
      std::snprintf(label, sizeof label, "%g", pct);
      chart.yTicks.push_back({y, label});
    }
  }
  return chart;
}

Chart contourChart(const GroupComparisonRecord& record, const std::vector<SampleGroup>& groups) {
  Chart chart;
  const stats::DistributionEntry& row = stats::distributionEntry(record.request.distribution);
  chart.title = fs::path(record.path).filename().string() + ": " + std::string(row.displayName) +
                " likelihood regions at " + std::to_string(record.request.confidencePct) + " %";
  if (row.parameters.size() != 2 || record.fits.groups.size() != groups.size()) return chart;
  // Parameters on a log scale are drawn on log axes.
  auto axis = [&](int i, double v) { return row.parameters[i].logScale ? std::log10(v) : v; };
  chart.xLabel = std::string(row.parameters[1].name);
  chart.yLabel = std::string(row.parameters[0].name);
  const double level = stats::chiSquareQuantile(record.request.confidencePct / 100.0, 2);
  double lows[2] = {INFINITY, INFINITY}, highs[2] = {-INFINITY, -INFINITY};
  for (size_t g = 0; g < groups.size(); ++g) {
    const stats::ParametricLikelihood likelihood(row, 0, groups[g].observations);
    const stats::ParametricFit& fit = record.fits.groups[g];
    ChartSeries s;
    s.name = groups[g].label;
    for (const std::array<double, 2>& p :
         stats::likelihoodContour(likelihood, fit, level, kContourPoints)) {
      s.line.push_back({axis(1, p[1]), axis(0, p[0])});
      for (int i = 0; i < 2; ++i) lows[i] = std::min(lows[i], p[i]), highs[i] = std::max(highs[i], p[i]);
    }
    s.marks.push_back({axis(1, fit.natural[1]), axis(0, fit.natural[0])});
    chart.series.push_back(std::move(s));
  }
  if (record.fits.minMaxPoint.size() == 2) {
    ChartSeries s;
    s.name = "min-max deviance";
    s.marks.push_back({axis(1, record.fits.minMaxPoint[1]), axis(0, record.fits.minMaxPoint[0])});
    chart.series.push_back(std::move(s));
  }
  auto ticks = [&](int i) {
    // A little past the regions, so that a tick stands beyond each edge.
    const double pad = (highs[i] - lows[i]) * kTickPadding;
    return row.parameters[i].logScale
               ? logTicks(lows[i] / (1 + kTickPadding), highs[i] * (1 + kTickPadding))
               : linearTicks(lows[i] - pad, highs[i] + pad);
  };
  if (std::isfinite(lows[0])) {
    chart.yTicks = ticks(0);
    chart.xTicks = ticks(1);
  }
  return chart;
}

Status writeGroupPlots(const std::vector<SampleRecord>& groups, const std::string& stem,
                       const std::string& dir, ExistingFile existing) {
  if (groups.empty()) return {};
  for (size_t i = 0; i < groups[0].analyses.size(); ++i) {
    const stats::DistributionEntry& row = stats::distributionEntry(groups[0].analyses[i].fitted);
    const std::string path =
        (fs::path(dir) / (stem + "-" + std::string(row.optionName) + "-groups.svg")).string();
    if (Status s = writeSvg(path, chartSvg(groupProbabilityChart(groups, i)), existing); !s.ok()) return s;
  }
  return {};
}

Status writeContourPlot(const GroupComparisonRecord& record, const std::vector<SampleGroup>& groups,
                        const std::string& stem, const std::string& dir, ExistingFile existing) {
  const stats::DistributionEntry& row = stats::distributionEntry(record.request.distribution);
  if (row.parameters.size() != 2)
    return Status::noFit("no contours: " + std::string(row.displayName) + " has one parameter");
  const std::string path =
      (fs::path(dir) / (stem + "-" + std::string(row.optionName) + "-contours.svg")).string();
  return writeSvg(path, chartSvg(contourChart(record, groups)), existing);
}

}  // namespace velmora
