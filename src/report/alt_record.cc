#include "report/alt_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "stats/likelihood_bounds.h"

namespace velmora {
namespace {

JsonValue numberOf(double v) { return JsonValue::number(v); }

JsonValue bounded(const stats::BoundedValue& v) {
  JsonValue o = JsonValue::object();
  o.set("estimate", numberOf(v.estimate));
  o.set("se", numberOf(v.se));
  o.set("lower", numberOf(v.lower));
  o.set("upper", numberOf(v.upper));
  return o;
}

// Nothing for an empty text.
JsonValue noteOf(const std::string& text) { return text.empty() ? JsonValue() : JsonValue(text); }

const char* shapeWord(const AltFitRecord& f) {
  return f.distribution == FittedDistribution::Weibull ? "shape" : "sigma";
}

JsonValue mleJson(const AltRecord& record, const AltFitRecord& f) {
  JsonValue m = JsonValue::object();
  if (!f.problem.empty()) {
    m.set("note", f.problem);
    return m;
  }
  JsonValue parameters = JsonValue::object();
  for (const stats::LifeStressParameter& p : f.parameters) parameters.set(p.name, bounded(p.value));
  m.set("parameters", std::move(parameters));
  const stats::NamedCovariance c = stats::lifeStressCovariance(f.fit);
  JsonValue names = JsonValue::array(), matrix = JsonValue::array();
  for (const std::string& n : c.names) names.push(n);
  for (const auto& row : c.matrix) {
    JsonValue r = JsonValue::array();
    for (double v : row) r.push(numberOf(v));
    matrix.push(std::move(r));
  }
  m.set("covariance", JsonValue::object().set("names", std::move(names)).set("matrix", std::move(matrix)));
  m.set("logLikelihood", numberOf(f.fit.logLikelihood));
  m.set("iterations", f.fit.iterations);
  m.set("converged", true);
  const stats::BoundSettings& b = record.request.bounds;
  m.set("bounds", JsonValue::object()
                      .set("method", stats::boundMethodName(b.method))
                      .set("confidence", numberOf(b.confidence))
                      .set("sides", stats::boundSidesName(b.sides)));
  m.set("fit",
        JsonValue::object().set("aicc", numberOf(f.criteria.aicc)).set("bic", numberOf(f.criteria.bic)));
  m.set("note", JsonValue());
  return m;
}

JsonValue useJson(const UseAnswers& u) {
  JsonValue lives = JsonValue::array();
  for (const stats::LifeAnswer& l : u.lives)
    lives.push(JsonValue::object()
                   .set("p", numberOf(l.percent))
                   .set("estimate", numberOf(l.estimate))
                   .set("lower", numberOf(l.lower))
                   .set("upper", numberOf(l.upper)));
  JsonValue reliabilities = JsonValue::array();
  for (const stats::ReliabilityAnswer& a : u.reliabilities)
    reliabilities.push(JsonValue::object()
                           .set("t", numberOf(a.t))
                           .set("R", numberOf(a.reliability))
                           .set("F", numberOf(a.unreliability))
                           .set("lower", numberOf(a.lower))
                           .set("upper", numberOf(a.upper)));
  return JsonValue::object()
      .set("stress", numberOf(u.stress))
      .set("life", std::move(lives))
      .set("meanLife", numberOf(u.meanLife))
      .set("reliability", std::move(reliabilities));
}

std::string format(const char* pattern, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, v);
  return buffer;
}

// Six significant digits, a dash where there is no number (a bound beyond
// the range of a double); the JSON form has null there.
std::string g6(double v) { return std::isfinite(v) ? format("%.6g", v) : "-"; }

// A level's stress in six significant digits, or in as many more as tell
// it from every other level (levels 1e-9 apart are two levels all the same).
std::string stressText(const AltRecord& record, double stress) {
  for (int digits = 6; digits < 17; ++digits) {
    char pattern[8];
    std::snprintf(pattern, sizeof pattern, "%%.%dg", digits);
    const std::string text = format(pattern, stress);
    if (std::none_of(record.levels.begin(), record.levels.end(), [&](const AltRecord::Level& l) {
          return l.stress != stress && format(pattern, l.stress) == text;
        }))
      return text;
  }
  return format("%.17g", stress);
}

std::string percentText(double confidence) { return format("%g", confidence * 100) + " %"; }

std::string boundsText(const stats::BoundedValue& v) {
  return "[" + g6(v.lower) + ", " + g6(v.upper) + "]";
}

void fitBlock(std::string& out, const AltRecord& record, const AltFitRecord& f, size_t rank) {
  out += "\n" + std::to_string(rank) + ". " + std::string(fittedName(f.distribution)) + " life, " +
         stats::lifeStressName(f.fit.relation) + " model\n";
  if (!f.problem.empty()) {
    out += "  no fit: " + f.problem + "\n";
    return;
  }
  const std::string level = percentText(record.request.bounds.confidence);
  for (const stats::LifeStressParameter& p : f.parameters) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-8s %12s   se %-11s %s bounds %s\n", p.name.c_str(),
                  g6(p.value.estimate).c_str(), g6(p.value.se).c_str(), level.c_str(),
                  boundsText(p.value).c_str());
    out += line;
  }
  out += "  log-likelihood " + format("%.4f", f.fit.logLikelihood) + ", AICc " +
         format("%.3f", f.criteria.aicc) + ", BIC " + format("%.3f", f.criteria.bic) + "\n";
  if (f.use) {
    out += "  at the use stress " + g6(f.use->stress) + ": mean life " + g6(f.use->meanLife) + "\n";
    for (const stats::LifeAnswer& l : f.use->lives)
      out += "    " + format("%g", l.percent) + " % life " + g6(l.estimate) + "   " + level + " bounds [" +
             g6(l.lower) + ", " + g6(l.upper) + "]\n";
    for (const stats::ReliabilityAnswer& a : f.use->reliabilities)
      out += "    R(" + g6(a.t) + ") " + g6(a.reliability) + "   " + level + " bounds [" + g6(a.lower) +
             ", " + g6(a.upper) + "]\n";
    out += "    acceleration factors:";
    for (const AccelerationFactor& a : f.use->factors)
      out += "  " + stressText(record, a.stress) + ": " + g6(a.factor);
    out += "\n";
  }
  const stats::CommonShapeTest& t = f.commonShape;
  if (t.problem.empty()) {
    out += "  one " + std::string(shapeWord(f)) + " at every stress: likelihood ratio " +
           format("%.4f", t.statistic) + " on " + std::to_string(t.df) + " df, p = " + format("%.4g", t.p) +
           "\n";
    if (std::string note = commonShapeNote(f); !note.empty()) out += "  note: " + note + "\n";
  }
}

}  // namespace

std::string commonShapeNote(const AltFitRecord& f) {
  const stats::CommonShapeTest& t = f.commonShape;
  if (!t.problem.empty() || !(t.p < kCommonShapeLevel)) return "";
  return std::string("the stress levels' own ") + shapeWord(f) + "s differ (p < 0.05): one " +
         shapeWord(f) + " at every stress may not hold";
}

JsonValue altRecordJson(const AltRecord& record, const AltFitRecord& f) {
  JsonValue o = JsonValue::object();
  o.set("file", record.path);
  o.set("distribution", std::string(fittedName(f.distribution)));
  o.set("lifeStress", stats::lifeStressName(f.fit.relation));
  size_t rank = 0;
  while (rank < record.fits.size() && &record.fits[rank] != &f) ++rank;
  o.set("rank", static_cast<int>(rank + 1));
  o.set("stressUnit", record.request.celsius ? "celsius" : "as given");
  o.set("counts", JsonValue::object()
                      .set("observed", numberOf(record.units))
                      .set("failed", numberOf(record.failures))
                      .set("suspended", numberOf(record.units - record.failures)));
  JsonValue levels = JsonValue::array();
  for (const AltRecord::Level& l : record.levels)
    levels.push(JsonValue::object()
                    .set("stress", numberOf(l.stress))
                    .set("units", numberOf(l.units))
                    .set("failed", numberOf(l.failures)));
  o.set("levels", std::move(levels));
  o.set("mle", mleJson(record, f));
  if (f.use) {
    o.set("use", useJson(*f.use));
    JsonValue factors = JsonValue::array();
    for (const AccelerationFactor& a : f.use->factors)
      factors.push(JsonValue::object().set("stress", numberOf(a.stress)).set("factor", numberOf(a.factor)));
    o.set("accelerationFactors", std::move(factors));
  } else {
    o.set("use", JsonValue());
    o.set("accelerationFactors", JsonValue());
  }
  const stats::CommonShapeTest& t = f.commonShape;
  if (t.problem.empty()) {
    JsonValue own = JsonValue::array();
    for (size_t k = 0; k < record.levels.size() && k < t.ownSigma.size(); ++k) {
      const double s = t.ownSigma[k];
      own.push(JsonValue::object()
                   .set("stress", numberOf(record.levels[k].stress))
                   .set(shapeWord(f), numberOf(f.distribution == FittedDistribution::Weibull ? 1 / s : s)));
    }
    o.set("commonShapeTest", JsonValue::object()
                                 .set("statistic", numberOf(t.statistic))
                                 .set("df", t.df)
                                 .set("p", numberOf(t.p))
                                 .set("levels", std::move(own)));
  } else {
    o.set("commonShapeTest", JsonValue());
  }
  o.set("note", noteOf(commonShapeNote(f)));
  return o;
}

std::string altJsonLines(const AltRecord& record) {
  std::string out;
  for (const AltFitRecord& f : record.fits) out += altRecordJson(record, f).text() + "\n";
  return out;
}

std::string altText(const AltRecord& record) {
  std::string out = record.path.empty() ? std::string() : record.path + ": ";
  out += g6(record.units) + " units, " + g6(record.failures) + " failed, at " +
         std::to_string(record.levels.size()) + " stress levels" +
         (record.request.celsius ? " (degrees Celsius)" : "") + "\n";
  for (const AltRecord::Level& l : record.levels)
    out += "  stress " + stressText(record, l.stress) + ": " + g6(l.units) + " units, " + g6(l.failures) +
           " failed\n";
  out += "\n  #  distribution  model        log-likelihood        AICc         BIC\n";
  for (size_t i = 0; i < record.fits.size(); ++i) {
    const AltFitRecord& f = record.fits[i];
    char line[160];
    if (f.problem.empty())
      std::snprintf(line, sizeof line, "%3zu  %-12s  %-10s %16.4f %11.3f %11.3f\n", i + 1,
                    std::string(fittedName(f.distribution)).c_str(), stats::lifeStressName(f.fit.relation),
                    f.fit.logLikelihood, f.criteria.aicc, f.criteria.bic);
    else
      std::snprintf(line, sizeof line, "%3zu  %-12s  %-10s   no fit: %s\n", i + 1,
                    std::string(fittedName(f.distribution)).c_str(), stats::lifeStressName(f.fit.relation),
                    f.problem.c_str());
    out += line;
  }
  for (size_t i = 0; i < record.fits.size(); ++i) fitBlock(out, record, record.fits[i], i + 1);
  return out;
}

}  // namespace velmora
