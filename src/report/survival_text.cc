#include "report/survival_text.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "stats/chi_square.h"

namespace velmora {
namespace {

// Six significant digits, a dash where there is no number.
std::string cell(double v, int width) {
  char buffer[48];
  if (std::isfinite(v)) std::snprintf(buffer, sizeof buffer, "%*.6g", width, v);
  else std::snprintf(buffer, sizeof buffer, "%*s", width, "-");
  return buffer;
}

// The label in a column of `width` characters: cut after as many, padded
// with spaces to as many. A UTF-8 character is kept whole, never split into
// bytes that are no text.
std::string labelCell(const std::string& label, size_t width) {
  auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  std::string out;
  size_t characters = 0;
  for (size_t at = 0; at < label.size() && characters < width; ++characters) {
    size_t end = at + 1;
    while (end < label.size() && continuation(label[end])) ++end;
    out.append(label, at, end - at);
    at = end;
  }
  return out + std::string(width - characters, ' ');
}

std::string boundsWords(const SurvivalRecord& r) {
  const std::string variance =
      r.request.method == stats::SurvivalMethod::KaplanMeier ? "Greenwood's variance" : "Var H = sum d/r^2";
  switch (r.request.bounds) {
    case stats::SurvivalBounds::Plain:
      return "plain bounds R +- z se (" + variance + "), clipped to [0, 1]";
    case stats::SurvivalBounds::Log: return "log bounds exp(ln R +- z se) (" + variance + ")";
    case stats::SurvivalBounds::LogLog: return "log-log bounds R^exp(+-z se / ln R) (" + variance + ")";
  }
  return "";
}

std::string testLine(const char* name, double statistic, int df, double p) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%-36s %10.6g on %d df, p = %.4g\n", name, statistic, df, p);
  return buffer;
}

}  // namespace

std::string survivalText(const SurvivalRecord& r) {
  std::string out = r.path;
  if (!r.group.empty()) out += "  group " + r.group;
  out += "\n";
  if (r.turnbull) {
    out += "Turnbull's estimate of inspection data (no bounds)";
    out += r.turnbull->converged ? "\n" : ", not converged\n";
    out += "       start          end         mass            R\n";
    for (const stats::TurnbullInterval& c : r.turnbull->intervals)
      out += cell(c.left, 12) + " " + cell(c.right, 12) + " " + cell(c.mass, 12) + " " +
             cell(1 - c.cdf, 12) + "\n";
    return out;
  }
  const bool nelson = r.request.method == stats::SurvivalMethod::NelsonAalen;
  out += nelson ? "Nelson-Aalen estimate R = exp(-H)" : "Kaplan-Meier estimate of R";
  out += ", " + std::to_string(r.request.confidencePct) + " % two-sided " + boundsWords(r) + "\n";
  out += "           t   at risk    failed  suspended           R       lower       upper";
  out += nelson ? "           H\n" : "\n";
  for (const stats::SurvivalRow& row : r.table.rows) {
    out += cell(row.t, 12) + cell(row.atRisk, 10) + cell(row.failed, 10) + cell(row.censored, 11) +
           cell(row.R, 12) + cell(row.lower, 12) + cell(row.upper, 12);
    if (nelson) out += cell(row.H, 12);
    out += "\n";
  }
  return out;
}

std::string comparisonText(const GroupComparisonRecord& r) {
  const stats::DistributionEntry& row = stats::distributionEntry(r.request.distribution);
  const stats::GroupFitComparison& f = r.fits;
  std::string out = r.path + "  " + std::to_string(r.labels.size()) + " groups, " +
                    std::string(row.displayName) + " fits (maximum likelihood, xo = 0)\n";
  out += "  group               units    failed";
  for (const stats::DistributionParameter& p : row.parameters) {
    char name[32];
    std::snprintf(name, sizeof name, " %12.12s", std::string(p.name).c_str());
    out += name;
  }
  out += "      logLik\n";
  auto fitLine = [&](const std::string& name, double units, double failed,
                     const stats::ParametricFit& fit) {
    std::string line = "  " + labelCell(name, 16) + cell(units, 9) + cell(failed, 10);
    for (double v : fit.natural) line += " " + cell(v, 12);
    return line + cell(fit.logLikelihood, 12) + "\n";
  };
  double units = 0, failed = 0;
  for (size_t g = 0; g < r.labels.size() && g < f.groups.size(); ++g) {
    out += fitLine(r.labels[g], r.units[g], r.failures[g], f.groups[g]);
    units += r.units[g];
    failed += r.failures[g];
  }
  out += fitLine("all together", units, failed, f.pooled);
  out += testLine("Equal parameters (likelihood ratio)", f.equalParameters.statistic, f.equalParameters.df,
                  f.equalParameters.p);
  if (f.equalShape) {
    out += testLine("Equal shape (likelihood ratio)", f.equalShape->statistic, f.equalShape->df,
                    f.equalShape->p);
  }
  if (r.logRank && r.logRank->problem.empty())
    out += testLine("Log-rank", r.logRank->statistic, r.logRank->df, r.logRank->p);
  else out += "Log-rank                             - (inspection data)\n";
  const double c =
      stats::chiSquareQuantile(r.request.confidencePct / 100.0, static_cast<double>(row.parameters.size()));
  char buffer[200];
  std::snprintf(
      buffer, sizeof buffer,
      "Likelihood regions at %d %%: %s (min over theta of the largest deviance %.6g %s chi-square %.6g)\n",
      r.request.confidencePct, r.contoursOverlap ? "overlap" : "apart", f.minMaxDeviance,
      r.contoursOverlap ? "<=" : ">", c);
  out += buffer;
  return out;
}

}  // namespace velmora
