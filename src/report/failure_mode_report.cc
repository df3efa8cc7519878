/*
 * Turns one failure-mode record into JSON trees, a text block or CSV rows. A record of known modes
 * with mode fits gives a tree for each mode and one for the system; otherwise a single tree
 * carries the fit, the one-Weibull comparison and the failures' memberships. The trees start in
 * head() and end in tail(), with mleTree() between, so their shared keys keep one order. The text
 * and CSV writers read the record itself, not the trees.
 */
#include "report/failure_mode_report.h"

#include <cmath>

#include "platform/number_format.h"
#include "report/json_record.h"
#include "report/text_record.h"

namespace velmora {
namespace {

// NaN and infinity give the default JsonValue, the same value the trees use for anything absent.
JsonValue number(double v) { return std::isfinite(v) ? JsonValue::number(v) : JsonValue(); }

// Suspended is the remainder, so 20 units with 6 failed give 14. For a single mode, failures of
// the other modes therefore land in suspended.
JsonValue counts(double units, double failed) {
  return JsonValue::object()
      .set("units", number(units))
      .set("failed", number(failed))
      .set("suspended", number(units - failed));
}

// The record's head: file, model, mode.
JsonValue head(const FailureModeRecord& r, const std::string* mode) {
  JsonValue o = JsonValue::object();
  o.set("file", r.path).set("model", failureModeModelName(r.model));
  // Known or unknown applies only to competing risks, so a mixture gets the default value here.
  o.set("modes",
        r.model == FailureModeModel::Mixture ? JsonValue() : JsonValue(r.modesKnown ? "known" : "unknown"));
  o.set("mode", mode ? JsonValue(*mode) : JsonValue());
  return o;
}

JsonValue tail(JsonValue o, const Status& status) {
  o.set("version", VELMORA_VERSION);
  o.set("error", status.ok() ? JsonValue() : JsonValue(status.message()));
  return o;
}

// `mle`: the log-likelihood and what the fit counts, then the report.
JsonValue mleTree(const MleReport& report, const std::vector<std::pair<std::string, JsonValue>>& first) {
  JsonValue o = JsonValue::object();
  for (const auto& [key, value] : first) o.set(key, value);
  o.set("logLikelihood", number(report.criteria.logLikelihood));
  o.set("aic", number(report.criteria.aic));
  o.set("iterations", report.iterations);
  const JsonValue rest = jsonMleReportTree(report);
  for (const char* key : {"parameters", "covariance", "bounds", "life", "reliability", "fit"})
    o.set(key, rest[key]);
  return o;
}

// Returns null unless both fits exist. The single Weibull needs a strictly lower AICc: 101 against
// 103 picks it, while a tie, or a NaN on either side, keeps the two-mode model.
const char* preferred(const FailureModeRecord& r) {
  if (!r.report || !r.singleWeibull) return nullptr;
  return r.singleWeibull->criteria.aicc < r.report->criteria.aicc ? "weibull"
                                                                  : failureModeModelName(r.model);
}

// Equal bounds mean an exact time, written as t; otherwise the failure lies in an interval, whose
// start is a number only when above 0. The second mode's share is the complement, so 0.8 for mode
// 1 gives 0.2.
JsonValue membershipTree(const FailureMembership& m) {
  const stats::Observation& o = m.observation;
  JsonValue e = JsonValue::object();
  if (o.lower == o.upper) {
    e.set("t", number(o.lower));
  } else {
    e.set("start", o.lower > 0 ? number(o.lower) : JsonValue());
    e.set("end", number(o.upper));
  }
  e.set("count", number(o.weight)).set("mode1", number(m.modeOne)).set("mode2", number(1 - m.modeOne));
  return e;
}

JsonValue twoModeTree(const FailureModeRecord& r) {
  JsonValue o = head(r, nullptr);
  o.set("counts", counts(r.units, r.failures));
  o.set("mle", r.report ? mleTree(*r.report, {{"starts", r.fit ? r.fit->starts : 0}}) : JsonValue());
  JsonValue single;
  if (r.singleWeibull)
    single = JsonValue::object()
                 .set("logLikelihood", number(r.singleWeibull->criteria.logLikelihood))
                 .set("aicc", number(r.singleWeibull->criteria.aicc))
                 .set("bic", number(r.singleWeibull->criteria.bic));
  o.set("weibull", single);
  const char* choice = preferred(r);
  o.set("preferred", choice ? JsonValue(choice) : JsonValue());
  JsonValue failures = JsonValue::array();
  for (const FailureMembership& m : r.memberships) failures.push(membershipTree(m));
  // Without a fit this is the default value, not an empty array, which tells no fit apart from a
  // fit with no listed failures.
  o.set("failures", r.report ? failures : JsonValue());
  return tail(o, r.status);
}

JsonValue modeTree(const FailureModeRecord& r, const ModeFitRecord& m) {
  JsonValue o = head(r, &m.mode);
  o.set("counts", counts(r.units, m.failures));
  std::vector<std::pair<std::string, JsonValue>> first;
  if (m.report)
    for (const stats::NamedEstimate& p : m.report->parameters)
      first.push_back({p.name, number(p.value.estimate)});
  o.set("mle", m.report ? mleTree(*m.report, first) : JsonValue());
  // The error comes from this mode alone, so one failed mode reports its problem while the others'
  // trees stay free of it.
  return tail(o, m.report ? Status() : Status::noFit(m.problem));
}

JsonValue systemTree(const FailureModeRecord& r) {
  JsonValue o = head(r, nullptr);
  JsonValue names = JsonValue::array();
  for (const ModeFitRecord& m : r.modes) names.push(m.mode);
  o.set("modeNames", names);
  o.set("counts", counts(r.units, r.failures));
  o.set("mle", r.report ? mleTree(*r.report, {}) : JsonValue());
  return tail(o, r.status);
}

std::string count(double v) { return sixDigits(v); }

std::string heading(const FailureModeRecord& r) {
  std::string what = r.model == FailureModeModel::Mixture ? "Mixture of two Weibull modes"
                     : r.modesKnown                       ? "Competing failure modes, known"
                                                          : "Competing risks of two Weibull modes, unknown";
  return what + " (" + count(r.units) + " units, " + count(r.failures) + " failed, " +
         count(r.units - r.failures) + " suspended)";
}

void append(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) out += l + "\n";
}

}  // namespace

std::vector<JsonValue> failureModeJsonTrees(const FailureModeRecord& r) {
  // Known modes with an empty mode list also take this path, so there is at least one tree.
  // Otherwise two modes give three trees, the system's last.
  if (!r.modesKnown || r.modes.empty()) return {twoModeTree(r)};
  std::vector<JsonValue> trees;
  for (const ModeFitRecord& m : r.modes) trees.push_back(modeTree(r, m));
  trees.push_back(systemTree(r));
  return trees;
}

std::string failureModeJsonText(const FailureModeRecord& record) {
  std::string out;
  for (const JsonValue& tree : failureModeJsonTrees(record)) out += tree.text() + "\n";
  return out;
}

std::string failureModeText(const FailureModeRecord& r, bool named) {
  std::string out;
  if (named) out += "==> " + r.path + " <==\n";
  // With nothing fitted, the status message appears only under a name line; unnamed, the text
  // comes back empty.
  if (!r.status.ok() && r.modes.empty() && !r.report) {
    if (named) out += r.status.message() + "\n";
    return out;
  }
  out += heading(r) + "\n";
  if (r.modesKnown) {
    for (const ModeFitRecord& m : r.modes) {
      out += "Mode " + m.mode + ": " + count(m.failures) + " failed, the other modes' failures suspended\n";
      if (m.report) append(out, exactFitLines(*m.report));
      else out += "  " + m.problem + "\n";
    }
    if (r.report) {
      out += "System: S(t) the product of the modes' S(t)\n";
      append(out, exactFitLines(*r.report));
    }
    return out;
  }
  if (!r.report) return out;
  append(out, exactFitLines(*r.report));
  if (r.singleWeibull) {
    const stats::InformationCriteria& c = r.singleWeibull->criteria;
    // preferred() is not null here, since both fits were tested above; adding a null pointer to a
    // string would be undefined.
    out += "  one Weibull: logLik " + sixDigits(c.logLikelihood) + "  AICc " + sixDigits(c.aicc) +
           "  BIC " + sixDigits(c.bic) + "; by AICc: " + preferred(r) + "\n";
  }
  // Each failure counts whole for its likelier mode, by weight: an entry of weight 3 at 0.6 adds 3
  // to mode 1, and exactly 0.5 also goes there.
  double modeOne = 0, modeTwo = 0;
  for (const FailureMembership& m : r.memberships)
    (m.modeOne >= 0.5 ? modeOne : modeTwo) += m.observation.weight;
  out += "  failures most likely of mode 1: " + count(modeOne) + ", of mode 2: " + count(modeTwo) + "\n";
  return out;
}

std::string failureModeCsvHeader() { return "file,model,mode,quantity,estimate,se,lower,upper\n"; }

std::string failureModeCsvRows(const FailureModeRecord& r) {
  std::string out;
  auto field = [](double v) { return JsonValue::number(v).plainText(); };
  auto rows = [&](const std::string& mode, const MleReport& m) {
    // Every row fills the header's eight columns. Lives and reliabilities carry no standard error,
    // hence the doubled comma, and the fit measures end in three empty cells.
    const std::string lead =
        csvField(r.path) + "," + failureModeModelName(r.model) + "," + csvField(mode) + ",";
    for (const stats::NamedEstimate& p : m.parameters)
      out += lead + p.name + "," + field(p.value.estimate) + "," + field(p.value.se) + "," +
             field(p.value.lower) + "," + field(p.value.upper) + "\n";
    for (const stats::LifeAnswer& l : m.lives)
      out += lead + "B" + sixDigits(l.percent) + "," + field(l.estimate) + ",," + field(l.lower) + "," +
             field(l.upper) + "\n";
    for (const stats::ReliabilityAnswer& a : m.reliabilities)
      out += lead + "R(" + sixDigits(a.t) + ")," + field(a.reliability) + ",," + field(a.lower) + "," +
             field(a.upper) + "\n";
    out += lead + "logLikelihood," + field(m.criteria.logLikelihood) + ",,,\n";
    out += lead + "aicc," + field(m.criteria.aicc) + ",,,\n";
    out += lead + "bic," + field(m.criteria.bic) + ",,,\n";
  };
  for (const ModeFitRecord& m : r.modes)
    if (m.report) rows(m.mode, *m.report);
  // The record's own report follows the modes' rows, with the mode column left empty.
  if (r.report) rows("", *r.report);
  return out;
}

}  // namespace velmora
