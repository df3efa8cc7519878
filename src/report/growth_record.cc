/*
 * Writes a growth record as a JSON tree, a text block or a CSV row. The JSON and text writers
 * branch on whether the Crow-AMSAA fit is present and otherwise read the Duane fit unchecked, so a
 * record must hold one of the two. The CSV header and row both walk kCsvColumns, which keeps names
 * and cells aligned, and a cell stays empty where the record's model has no value.
 */
#include "report/growth_record.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/number_format.h"

namespace velmora {
namespace {

// Duane estimates come without bounds, so their object has this one key where boundedJson() writes
// four.
JsonValue estimateJson(double value) {
  return JsonValue::object().set("estimate", JsonValue::number(value));
}

JsonValue optionalNumber(const std::optional<double>& value) {
  return value ? JsonValue::number(*value) : JsonValue();
}

std::string bounded(const stats::BoundedValue& v) {
  return sixDigits(v.estimate) + "  [" + sixDigits(v.lower) + ", " + sixDigits(v.upper) + "]";
}

// The trend test's answer at the level of the bounds (10 % for 90 %
// bounds), two-sided.
std::string trendWords(const stats::LaplaceTest& trend, double confidence) {
  // The level is what the confidence leaves over: 0.9 becomes 90, then "10 %".
  const std::string level = std::to_string(100 - confidencePercent(confidence)) + " %";
  // The negated comparison sends a NaN p here too, so no trend is claimed without a valid p.
  if (!(trend.p < 1 - confidence)) return "no significant trend at " + level;
  // A negative statistic means the failures cluster early in the test, so the gaps between them
  // grow.
  return (trend.statistic < 0 ? "improving: failures further apart"
                              : "deteriorating: failures closer together") +
         std::string(", significant at ") + level;
}

// The CSV columns: the JSON fields of both models, empty where a model has
// none.
struct CsvColumn {
  // Goes into the header unquoted, so it must hold no comma, quote or line break.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; nullopt makes
  // the cell empty.
  std::optional<double> (*value)(const GrowthRecord&);
};

// Turns NaN and infinity into nullopt, so a non-finite value gives an empty cell rather than a
// word.
std::optional<double> some(double v) { return std::isfinite(v) ? std::optional<double>(v) : std::nullopt; }

// The order here is the column order of the file. An entry added, moved or removed changes header
// and row together, but readers that go by position will see later columns shift. The Crow-AMSAA
// and Duane lambdas test their fit before reading it, since a record need not hold both.
const CsvColumn kCsvColumns[] = {
    {"failures", [](const GrowthRecord& r) { return some(static_cast<double>(r.request.times.size())); }},
    {"end", [](const GrowthRecord& r) { return some(r.end); }},
    {"trend.statistic", [](const GrowthRecord& r) { return some(r.trend.statistic); }},
    {"trend.p", [](const GrowthRecord& r) { return some(r.trend.p); }},
    {"beta",
     [](const GrowthRecord& r) { return r.crowAmsaa ? some(r.crowAmsaa->beta.estimate) : std::nullopt; }},
    {"beta.lower",
     [](const GrowthRecord& r) { return r.crowAmsaa ? some(r.crowAmsaa->beta.lower) : std::nullopt; }},
    {"beta.upper",
     [](const GrowthRecord& r) { return r.crowAmsaa ? some(r.crowAmsaa->beta.upper) : std::nullopt; }},
    {"lambda",
     [](const GrowthRecord& r) { return r.crowAmsaa ? some(r.crowAmsaa->lambda.estimate) : std::nullopt; }},
    {"alpha", [](const GrowthRecord& r) { return r.duane ? some(r.duane->alpha) : std::nullopt; }},
    {"A", [](const GrowthRecord& r) { return r.duane ? some(r.duane->A) : std::nullopt; }},
    {"mtbf.cumulative", [](const GrowthRecord& r) { return some(r.cumulativeMtbf); }},
    {"mtbf.cumulative.lower",
     [](const GrowthRecord& r) {
       return r.crowAmsaa ? some(r.crowAmsaa->cumulativeMtbf.lower) : std::nullopt;
     }},
    {"mtbf.cumulative.upper",
     [](const GrowthRecord& r) {
       return r.crowAmsaa ? some(r.crowAmsaa->cumulativeMtbf.upper) : std::nullopt;
     }},
    {"mtbf.instantaneous", [](const GrowthRecord& r) { return some(r.instantaneousMtbf); }},
    {"mtbf.instantaneous.lower",
     [](const GrowthRecord& r) {
       return r.crowAmsaa ? some(r.crowAmsaa->instantaneousMtbf.lower) : std::nullopt;
     }},
    {"mtbf.instantaneous.upper",
     [](const GrowthRecord& r) {
       return r.crowAmsaa ? some(r.crowAmsaa->instantaneousMtbf.upper) : std::nullopt;
     }},
    {"growthRate", [](const GrowthRecord& r) { return some(r.growthRate); }},
    {"targetMtbf", [](const GrowthRecord& r) { return r.request.targetMtbf; }},
    {"timeToTarget.cumulative", [](const GrowthRecord& r) { return r.timeToTarget.cumulative; }},
    {"timeToTarget.instantaneous", [](const GrowthRecord& r) { return r.timeToTarget.instantaneous; }},
};

}  // namespace

// Only exactly 1 takes the singular, so zero gives "0 failures". The plural is a bare s, which
// limits the nouns it suits.
std::string countOf(size_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Rounds instead of truncating, because 0.57 * 100 is slightly below 57 in binary and a plain cast
// would give 56.
int confidencePercent(double confidence) { return static_cast<int>(std::lround(confidence * 100)); }

JsonValue boundedJson(const stats::BoundedValue& value) {
  return JsonValue::object()
      .set("estimate", JsonValue::number(value.estimate))
      .set("se", JsonValue::number(value.se))
      .set("lower", JsonValue::number(value.lower))
      .set("upper", JsonValue::number(value.upper));
}

// Builds the part common to both models first, then parameters and mtbf under the same two keys
// for either model; only their inner fields differ, with bounds for Crow-AMSAA and bare estimates
// for Duane.
JsonValue growthJsonTree(const GrowthRecord& r) {
  JsonValue tree = JsonValue::object();
  tree.set("file", r.name)
      .set("model", growthModelName(r.request.model))
      .set("confidence", confidencePercent(r.request.confidence))
      .set("failures", static_cast<int>(r.request.times.size()))
      .set("end", JsonValue::number(r.end))
      .set("terminated", r.timeTerminated ? "time" : "failure")
      .set("trend", JsonValue::object()
                        .set("test", "laplace")
                        .set("statistic", JsonValue::number(r.trend.statistic))
                        .set("p", JsonValue::number(r.trend.p)));
  JsonValue parameters = JsonValue::object();
  JsonValue mtbf = JsonValue::object();
  if (r.crowAmsaa) {
    parameters.set("beta", boundedJson(r.crowAmsaa->beta)).set("lambda", boundedJson(r.crowAmsaa->lambda));
    mtbf.set("cumulative", boundedJson(r.crowAmsaa->cumulativeMtbf))
        .set("instantaneous", boundedJson(r.crowAmsaa->instantaneousMtbf));
  } else {
    parameters.set("alpha", estimateJson(r.duane->alpha)).set("A", estimateJson(r.duane->A));
    mtbf.set("cumulative", estimateJson(r.duane->cumulativeMtbf))
        .set("instantaneous", estimateJson(r.duane->instantaneousMtbf));
  }
  tree.set("parameters", std::move(parameters))
      .set("mtbf", std::move(mtbf))
      .set("growthRate", JsonValue::number(r.growthRate));
  // Without a target both keys are left out altogether; with one, a time that does not exist is
  // still written, as the default JsonValue.
  if (r.request.targetMtbf)
    tree.set("targetMtbf", JsonValue::number(*r.request.targetMtbf))
        .set("timeToTarget", JsonValue::object()
                                 .set("cumulative", optionalNumber(r.timeToTarget.cumulative))
                                 .set("instantaneous", optionalNumber(r.timeToTarget.instantaneous)));
  return tree;
}

std::string growthText(const GrowthRecord& r) {
  const std::string pct = std::to_string(confidencePercent(r.request.confidence));
  std::string out = r.name + ": " + countOf(r.request.times.size(), "failure") + ", " +
                    (r.timeTerminated ? "time" : "failure") + "-terminated at " + sixDigits(r.end) + "\n";
  out += "Laplace trend test  U = " + sixDigits(r.trend.statistic) + "  p = " + sixDigits(r.trend.p) +
         "  (" + trendWords(r.trend, r.request.confidence) + ")\n";
  if (r.crowAmsaa) {
    const stats::CrowAmsaaFit& f = *r.crowAmsaa;
    out += "Crow-AMSAA (power-law process, maximum likelihood; " + pct + " % two-sided bounds)\n";
    out += "  beta   = " + bounded(f.beta) + "  (chi-square)\n";
    out += "  lambda = " + bounded(f.lambda) + "\n";
    out += "  cumulative MTBF    = " + bounded(f.cumulativeMtbf) + "\n";
    out += "  instantaneous MTBF = " + bounded(f.instantaneousMtbf) + "\n";
    out += "  (lambda and the MTBFs: Fisher bounds on the log scale)\n";
  } else {
    const stats::DuaneFit& f = *r.duane;
    out += "Duane (least squares of ln cumulative MTBF on ln t)\n";
    out += "  alpha = " + sixDigits(f.alpha) + "  A = " + sixDigits(f.A) + "\n";
    out += "  cumulative MTBF    = " + sixDigits(f.cumulativeMtbf) + "\n";
    out += "  instantaneous MTBF = " + sixDigits(f.instantaneousMtbf) + "\n";
  }
  out += "  growth rate = " + sixDigits(r.growthRate) + "\n";
  if (r.request.targetMtbf) {
    // An absent time prints as words, so the line keeps both halves even when only one of the two
    // MTBFs reaches the target.
    auto when = [](const std::optional<double>& t) {
      return t ? sixDigits(*t) : std::string("never (no growth)");
    };
    out += "  MTBF " + sixDigits(*r.request.targetMtbf) + " reached: cumulative at " +
           when(r.timeToTarget.cumulative) + ", instantaneous at " + when(r.timeToTarget.instantaneous) +
           "\n";
  }
  return out;
}

std::string growthCsvHeader() {
  // These four names match the cells growthCsvRow() writes before it walks the table; the two
  // lists must change together.
  std::string out = "file,model,confidence,terminated";
  for (const CsvColumn& c : kCsvColumns) out += std::string(",") + c.name;
  return out + "\n";
}

std::string growthCsvRow(const GrowthRecord& r) {
  std::string out = csvField(r.name) + "," + growthModelName(r.request.model) + "," +
                    std::to_string(confidencePercent(r.request.confidence)) + "," +
                    (r.timeTerminated ? "time" : "failure");
  for (const CsvColumn& c : kCsvColumns) {
    // An absent value still gets its comma, so each row has as many cells as the header.
    const std::optional<double> v = c.value(r);
    out += "," + (v ? JsonValue::number(*v).plainText() : std::string());
  }
  return out + "\n";
}

}  // namespace velmora
