#include "batch/result_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/analysis_notices.h"
#include "platform/number_format.h"
#include "stats/percentile_bound.h"

namespace velmora {
namespace {

JsonValue single(float v) { return JsonValue::single(v); }
JsonValue optionalSingle(const std::optional<float>& v) { return v ? single(*v) : JsonValue(); }
JsonValue note(std::string_view text) { return text.empty() ? JsonValue() : JsonValue(std::string(text)); }

// The parameters of a screen fit under their printed names.
void addParameters(JsonValue& o, Distribution distribution, const FitValues& fit) {
  if (distribution != Distribution::Normal) o.set("xo", single(fit.xo));
  if (distribution == Distribution::Lognormal) {
    o.set("lnMean", single(fit.lnMean)).set("lnSigma", single(fit.lnSigma));
  } else if (distribution != Distribution::Normal) {
    o.set("shape", single(fit.shape)).set("scale", single(fit.scale));
  }
  if (fit.moments) {
    o.set("xmean", single(fit.moments->xmean))
        .set("sigx", single(fit.moments->sigx))
        .set("covx", optionalSingle(fit.moments->covx));
  } else {
    o.set("xmean", JsonValue()).set("sigx", JsonValue()).set("covx", JsonValue());
  }
}

JsonValue graphObject(const DistributionAnalysis& a) {
  if (!a.result.graph) return JsonValue();
  JsonValue o = JsonValue::object();
  addParameters(o, a.distribution, *a.result.graph);
  o.set("cc", single(a.result.graph->cc)).set("note", note(a.result.graph->momentsNote));
  return o;
}

JsonValue maxllhdObject(const DistributionAnalysis& a) {
  const MaxLikelihoodFit& m = a.result.maxllhd;
  if (m.status == MaxLikelihoodStatus::NotRun) return JsonValue();
  JsonValue o = JsonValue::object();
  const char* status = m.status == MaxLikelihoodStatus::ClosedForm ? "closed form"
                       : m.status == MaxLikelihoodStatus::Iterated ? "iterated"
                                                                   : "failed";
  if (m.status == MaxLikelihoodStatus::Failed) {
    o.set("status", status).set("passes", m.passes).set("stoppingRuleMet", false);
    o.set("note", std::string(notice::kMaxLikelihoodFailed));
    return o;
  }
  addParameters(o, a.distribution, m);
  if (a.distribution != Distribution::Normal)
    o.set("meanFraction", m.moments ? single(m.moments->meanFraction) : JsonValue());
  o.set("status", status)
      .set("passes", m.passes)
      .set("stoppingRuleMet", m.status == MaxLikelihoodStatus::ClosedForm || m.converged);
  o.set("note", note(m.momentsNote));
  return o;
}

JsonValue percentileObject(const DistributionAnalysis& a) {
  if (!a.result.percentile) return JsonValue();
  const PercentileResult& p = *a.result.percentile;
  const bool bounded = p.kind == BoundKind::Interpolated || p.kind == BoundKind::FractionalRank;
  JsonValue o = JsonValue::object();
  o.set("p", a.options.percentile).set("confidence", a.options.confidencePct);
  o.set("estimate", p.estimateInRange ? single(p.estimate) : JsonValue());
  o.set("bound", bounded && p.estimateInRange ? single(p.bound) : JsonValue());
  o.set("note", note(percentileNote(p)));
  return o;
}

JsonValue mleObject(const DistributionAnalysis& a) {
  if (!a.mle) return JsonValue();
  const ExactMle& m = *a.mle;
  JsonValue o = JsonValue::object();
  if (a.distribution != Distribution::Normal) o.set("xo", JsonValue::number(m.xo));
  const bool fitted = m.problem.empty();
  auto value = [&](double v) { return fitted ? JsonValue::number(v) : JsonValue(); };
  if (a.distribution == Distribution::Lognormal) {
    o.set("lnMean", value(m.mu)).set("lnSigma", value(m.sigma));
  } else if (a.distribution != Distribution::Normal) {
    o.set("shape", value(m.shape)).set("scale", value(m.scale));
  }
  const std::optional<ExactMoments> moments = exactMoments(lifeScale(a.distribution), m);
  o.set("xmean", moments ? JsonValue::number(moments->xmean) : JsonValue());
  o.set("sigx", moments ? JsonValue::number(moments->sigx) : JsonValue());
  o.set("covx", moments ? JsonValue::number(moments->covx) : JsonValue());
  o.set("logLikelihood", value(m.logLikelihood));
  o.set("aic", value(2.0 * mleParameterCount(a) - 2 * m.logLikelihood));
  o.set("iterations", m.iterations).set("converged", m.converged);
  o.set("note", note(m.problem));
  return o;
}

// Why an Exponential record has no graph, maxllhd or percentile.
constexpr const char* kExponentialNote =
    "Exponential has the exact fit only: the screens' GRAPH, MAXLLHD and percentile bound are for "
    "Normal, Lognormal and Weibull";

// The exact fit of Exponential in the fields of the other fits' `mle`: the
// location, the mean life (location included) as xmean with its standard
// deviation theta and their ratio.
JsonValue exponentialMleObject(const DistributionAnalysis& a) {
  if (!a.mleReport) {
    if (a.mleProblem.empty()) return JsonValue();
    return JsonValue::object().set("note", a.mleProblem);
  }
  const MleReport& m = *a.mleReport;
  const double mean = m.parameters.front().value.estimate;
  const double theta = mean - m.xo;
  JsonValue o = JsonValue::object();
  o.set("xo", JsonValue::number(m.xo));
  o.set("xmean", JsonValue::number(mean)).set("sigx", JsonValue::number(theta));
  o.set("covx", mean > 0 ? JsonValue::number(theta / mean) : JsonValue());
  o.set("logLikelihood", JsonValue::number(m.criteria.logLikelihood));
  o.set("aic", JsonValue::number(m.criteria.aic));
  o.set("iterations", m.iterations).set("converged", m.converged);
  o.set("note", JsonValue());
  return o;
}

JsonValue locationObject(const DistributionAnalysis& a) {
  if (!a.result.location) return JsonValue();
  const LocationGrid& g = *a.result.location;
  JsonValue list = JsonValue::array();
  for (int k = 0; k < kLocationSteps; ++k)
    list.push(JsonValue::object().set("xo", single(g.xo[k])).set("cc", optionalSingle(g.cc[k])));
  return list;
}

std::string locationOption(const AnalyzeOptions& options) {
  switch (options.location) {
    case LocationChoice::Search: return "search";
    case LocationChoice::Value: return options.locationAnswer;
    case LocationChoice::Empty: break;
  }
  return "";
}

// Entries of the life and reliability lists that have columns of their own.
constexpr int kCsvListEntries = 5;

// The exact fit's parameters of every distribution with their bounds, the
// bounds settings, the first entries of the life and reliability lists and
// the fit statistics (the covariance stays in JSON).
void addExactFitColumns(std::vector<std::string>& c) {
  for (const char* p : {"shape", "scale", "xmean", "sigx", "lnMean", "lnSigma", "mean"})
    for (const char* f : {"estimate", "se", "lower", "upper"})
      c.push_back(std::string("mle.parameters.") + p + "." + f);
  for (const char* f : {"method", "confidence", "sides"}) c.push_back(std::string("mle.bounds.") + f);
  for (int k = 1; k <= kCsvListEntries; ++k)
    for (const char* f : {"p", "estimate", "lower", "upper"})
      c.push_back("mle.life." + std::to_string(k) + "." + f);
  for (int k = 1; k <= kCsvListEntries; ++k)
    for (const char* f : {"t", "R", "F", "lower", "upper"})
      c.push_back("mle.reliability." + std::to_string(k) + "." + f);
  for (const char* f : {"aicc", "bic", "andersonDarling"}) c.push_back(std::string("mle.fit.") + f);
}

// Every column a record can have, in record order.
const std::vector<std::string>& columns() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> c = {"file",
                                  "distribution",
                                  "options.confidence",
                                  "options.percentile",
                                  "options.extra",
                                  "options.censor_value",
                                  "options.right_censor",
                                  "options.right_censor_pct",
                                  "options.xo",
                                  "options.pre_ranked",
                                  "counts.observed",
                                  "counts.failed",
                                  "counts.suspended"};
    for (int k = 1; k <= kLocationSteps; ++k) {
      c.push_back("location_search." + std::to_string(k) + ".xo");
      c.push_back("location_search." + std::to_string(k) + ".cc");
    }
    c.push_back("xo");
    for (const char* fit : {"graph", "maxllhd", "mle"}) {
      const std::string f = fit;
      for (const char* p : {"xo", "shape", "scale", "lnMean", "lnSigma", "xmean", "sigx", "covx"})
        c.push_back(f + "." + p);
      if (f == "graph") c.push_back("graph.cc");
      if (f == "maxllhd") {
        for (const char* p : {"meanFraction", "status", "passes", "stoppingRuleMet"})
          c.push_back(f + "." + p);
      }
      if (f == "mle") {
        for (const char* p : {"logLikelihood", "aic", "iterations", "converged"}) c.push_back(f + "." + p);
      }
      c.push_back(f + ".note");
      if (f == "mle") addExactFitColumns(c);
      if (f == "maxllhd") {
        for (const char* p : {"p", "confidence", "estimate", "bound", "note"})
          c.push_back(std::string("percentile.") + p);
      }
    }
    for (const char* p : {"method.graph", "method.maxllhd", "version", "note", "error"}) c.push_back(p);
    return c;
  }();
  return all;
}

std::string fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Seven significant digits, as the screens print singles.
std::string significant(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7g", v);
  return buffer;
}

// A row of the table of exact fits: a distribution at one location.
struct FitRow {
  std::string name;
  std::string xo;  // empty for Normal
  const MleReport* report = nullptr;
  int parameters = 0;
  std::string whyNoFit;
};

double aiccOf(const FitRow& row) {
  return row.report && std::isfinite(row.report->criteria.aicc) ? row.report->criteria.aicc : INFINITY;
}

// The table of the exact fits by AICc, best first, fits without one last;
// a searched location is a row of its own beside the fit at 0.
std::vector<std::string> aiccTable(const FileAnalysis& file) {
  std::vector<FitRow> rows;
  for (const auto& a : file.analyses) {
    const std::string name(fittedName(a.fitted));
    const bool located = a.fitted != FittedDistribution::Normal;
    const int base = mleParameterCount(a) - (a.locationSearched ? 1 : 0);
    if (a.mleAtZero) rows.push_back({name, "0", &*a.mleAtZero, base, ""});
    FitRow row{name, located && a.mleReport ? significant(a.mleReport->xo) : "", nullptr,
               mleParameterCount(a), ""};
    if (a.mleReport && std::isfinite(a.mleReport->criteria.logLikelihood)) {
      row.report = &*a.mleReport;
    } else {
      row.whyNoFit = a.mle && !a.mle->problem.empty()                    ? a.mle->problem
                     : !a.mleProblem.empty()                             ? a.mleProblem
                     : a.options.analysisMode == AnalysisMode::PreRanked ? "pre-ranked points"
                     : a.fitted != FittedDistribution::Exponential && a.result.stopped()
                         ? "the analysis stopped"
                         : "no exact fit";
    }
    rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const FitRow& l, const FitRow& r) { return aiccOf(l) < aiccOf(r); });
  std::vector<std::string> lines = {
      "Exact maximum-likelihood fits by AICc:",
      "  Distribution           xo  k  logLikelihood           AIC          AICc           BIC      AD*"};
  for (const FitRow& row : rows) {
    char line[256];
    if (row.report) {
      const stats::InformationCriteria& c = row.report->criteria;
      std::snprintf(
          line, sizeof line, "  %-12s %12s %2d %14s %13s %13s %13s %8s%s", row.name.c_str(), row.xo.c_str(),
          row.parameters, fixed(c.logLikelihood, 4).c_str(), fixed(c.aic, 4).c_str(),
          std::isfinite(c.aicc) ? fixed(c.aicc, 4).c_str() : "inf", fixed(c.bic, 4).c_str(),
          std::isnan(row.report->andersonDarling) ? "-" : fixed(row.report->andersonDarling, 4).c_str(),
          row.report->converged ? "" : "  (not converged)");
    } else {
      std::snprintf(line, sizeof line, "  %-12s no fit: %s", row.name.c_str(), row.whyNoFit.c_str());
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

JsonValue analysisRecord(const FileAnalysis& file, const DistributionAnalysis& a,
                         const AnalyzeOptions& options) {
  JsonValue r = JsonValue::object();
  r.set("file", file.path).set("distribution", std::string(fittedName(a.fitted)));
  const bool exponential = a.fitted == FittedDistribution::Exponential;
  JsonValue o = JsonValue::object();
  o.set("confidence", a.options.confidencePct)
      .set("percentile", a.options.percentile)
      .set("extra", JsonValue::single(a.options.extraCount))
      .set("censor_value", JsonValue::single(a.options.censorValue))
      .set("right_censor", JsonValue::single(a.options.rightCensor))
      .set("right_censor_pct", static_cast<int>(std::lround(options.choices.rightCensorPct)))
      .set("xo", locationOption(options))
      .set("pre_ranked", options.choices.mode == AnalysisMode::PreRanked);
  r.set("options", o);
  const bool loaded = file.error.empty();
  JsonValue counts = JsonValue::object();
  counts.set("observed", loaded ? single(a.result.observed) : JsonValue())
      .set("failed", loaded ? single(a.result.failed) : JsonValue())
      .set("suspended", loaded ? single(a.result.observed - a.result.failed) : JsonValue());
  r.set("counts", counts);
  r.set("location_search", locationObject(a));
  if (exponential) {
    r.set("xo", a.mleReport ? JsonValue::number(a.mleReport->xo) : JsonValue());
    r.set("graph", JsonValue()).set("maxllhd", JsonValue()).set("percentile", JsonValue());
  } else {
    const bool fitted = a.result.graph.has_value();
    r.set("xo", fitted ? single(a.result.xo) : JsonValue());
    r.set("graph", graphObject(a)).set("maxllhd", maxllhdObject(a)).set("percentile", percentileObject(a));
  }
  JsonValue mle = exponential ? exponentialMleObject(a) : mleObject(a);
  if (a.mleReport && !mle.isNull()) addMleReport(mle, *a.mleReport);
  r.set("mle", mle);
  r.set("method", JsonValue::object().set("graph", kGraphMethod).set("maxllhd", kMaxllhdMethod));
  r.set("version", VELMORA_VERSION);
  std::string noteText = exponential ? kExponentialNote : "";
  const std::string more = recordNote(a);
  if (!more.empty()) noteText += (noteText.empty() ? "" : "; ") + more;
  r.set("note", noteText.empty() ? JsonValue() : JsonValue(noteText));
  const std::optional<std::string> error = analysisError(file, a);
  r.set("error", error ? JsonValue(*error) : JsonValue());
  return r;
}

std::string csvHeader() {
  std::string line;
  for (const std::string& c : columns()) line += (line.empty() ? "" : ",") + csvField(c);
  return line + "\n";
}

std::string csvRow(const JsonValue& record) {
  const auto values = record.flattened();
  std::string line;
  bool first = true;
  for (const std::string& c : columns()) {
    const auto it = values.find(c);
    line += (first ? "" : ",") + csvField(it == values.end() ? "" : it->second);
    first = false;
  }
  return line + "\n";
}

std::string textBlock(const FileAnalysis& file, bool named) {
  std::string out;
  if (named) out += "==> " + file.path + " <==\n";
  // A lone file's error goes to standard error only; among several, its
  // block says it too, so that the blocks follow the arguments.
  if (!file.error.empty()) return named ? out + file.error + "\n" : "";
  for (size_t i = 0; i < file.analyses.size(); ++i) {
    const DistributionAnalysis& a = file.analyses[i];
    if (i > 0) out += "\n";
    if (a.fitted == FittedDistribution::Exponential) {
      out += std::string(kExponentialNote) + ".\n";
      if (a.mleReport) out += "Exponential, xo = " + significant(a.mleReport->xo) + "\n";
      else out += "Exponential: no exact fit: " + a.mleProblem + "\n";
    } else {
      for (const std::string& line : a.screenLines) out += line + "\n";
    }
    if (a.mleReport) {
      if (a.fitted != FittedDistribution::Exponential) out += "\n";
      for (const std::string& line : mleTextBlock(*a.mleReport)) out += line + "\n";
    }
  }
  if (file.analyses.size() > 1) {
    out += "\n";
    for (const std::string& line : aiccTable(file)) out += line + "\n";
  }
  return out;
}

}  // namespace velmora
