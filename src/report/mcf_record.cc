/*
 * Writes one record of a mean cumulative function as a JSON tree, an aligned text table or a CSV
 * table. All three walk the step rows in order, and the parametric curve is joined to them by
 * index, so parametricAtRows has to run parallel to rows. The JSON and text forms show the
 * power-law fit by its converged flag, while the CSV goes by the length of parametricAtRows.
 */
#include "report/mcf_record.h"

#include <cmath>

#include "platform/number_format.h"
#include "report/growth_record.h"
#include "stats/standard_normal.h"

namespace velmora {
namespace {

// Sums the failure lists of the histories; the JSON tree and the text heading both use it, so
// their totals agree.
size_t failureCount(const McfRecord& r) {
  size_t n = 0;
  for (const stats::SystemHistory& h : r.histories) n += h.failures.size();
  return n;
}

// Text that already fills the width gets one space, so that neighbouring cells never run together
// even though the row loses its alignment: at width 8, a count of 9 digits takes 10 characters.
std::string column(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

JsonValue mcfJsonTree(const McfRecord& r) {
  JsonValue rows = JsonValue::array();
  for (const stats::McfStep& s : r.rows)
    rows.push(JsonValue::object()
                  .set("t", JsonValue::number(s.t))
                  .set("atRisk", static_cast<int>(s.atRisk))
                  .set("events", static_cast<int>(s.events))
                  .set("mcf", JsonValue::number(s.mcf))
                  .set("variance", JsonValue::number(s.variance))
                  .set("lower", JsonValue::number(s.lower))
                  .set("upper", JsonValue::number(s.upper)));
  // Set under its key below even when the fit did not converge, so the key is there in both cases.
  JsonValue parametric;
  if (r.parametric.converged) {
    JsonValue curve = JsonValue::array();
    // Reads parametricAtRows at the index of each row without a length check: a converged fit must
    // bring at least one entry per row.
    for (size_t i = 0; i < r.rows.size(); ++i)
      curve.push(JsonValue::object()
                     .set("t", JsonValue::number(r.rows[i].t))
                     .set("mcf", JsonValue::number(r.parametricAtRows[i].estimate))
                     .set("lower", JsonValue::number(r.parametricAtRows[i].lower))
                     .set("upper", JsonValue::number(r.parametricAtRows[i].upper)));
    parametric = JsonValue::object()
                     .set("model", "power-law")
                     .set("method", "maximum likelihood, each system observed to its own end")
                     .set("shape", boundedJson(r.parametric.shape))
                     .set("scale", boundedJson(r.parametric.scale))
                     .set("logLikelihood", JsonValue::number(r.parametric.logLikelihood))
                     .set("rows", std::move(curve));
  }
  return JsonValue::object()
      .set("file", r.name)
      .set("variance", "nelson")
      .set("bounds", "log")
      .set("confidence", confidencePercent(r.confidence))
      .set("systems", static_cast<int>(r.systems.size()))
      .set("failures", static_cast<int>(failureCount(r)))
      .set("rows", std::move(rows))
      .set("parametric", std::move(parametric));
}

// The z in the heading is the quantile at 0.5 + confidence / 2: a confidence of 0.95 asks for
// 0.975, about 1.96.
std::string mcfText(const McfRecord& r) {
  const std::string pct = std::to_string(confidencePercent(r.confidence));
  std::string out = r.name + ": " + countOf(r.systems.size(), "system") + ", " +
                    countOf(failureCount(r), "failure") + "\n";
  // The z of the bounds said outright: one-sided z at a two-sided level
  // is the mistake a reader should be able to rule out.
  out += "Mean cumulative function (Nelson's variance, " + pct +
         " % two-sided log bounds, z = " + sixDigits(stats::normalQuantile(0.5 + r.confidence / 2)) + ")\n";
  // The header and the rows must pad the same columns to the same widths. The last column is not
  // padded, so lines end without spaces.
  const size_t w = 12;
  out += column("  t", w) + column("at risk", 8) + column("events", 7) + column("MCF", w) +
         column("variance", w) + column("lower", w) + "upper\n";
  for (const stats::McfStep& s : r.rows)
    out += column("  " + sixDigits(s.t), w) + column(std::to_string(s.atRisk), 8) +
           column(std::to_string(s.events), 7) + column(sixDigits(s.mcf), w) +
           column(sixDigits(s.variance), w) + column(sixDigits(s.lower), w) + sixDigits(s.upper) + "\n";
  if (r.parametric.converged) {
    const stats::PowerLawFleetFit& p = r.parametric;
    out += "Power-law process of all systems, M(t) = (t/scale)^shape (maximum likelihood, " + pct +
           " % bounds)\n";
    out += "  shape = " + sixDigits(p.shape.estimate) + "  [" + sixDigits(p.shape.lower) + ", " +
           sixDigits(p.shape.upper) + "]\n";
    out += "  scale = " + sixDigits(p.scale.estimate) + "  [" + sixDigits(p.scale.lower) + ", " +
           sixDigits(p.scale.upper) + "]\n";
    out += "  logLik " + sixDigits(p.logLikelihood) + "\n";
  } else {
    out += "No power-law fit: every failure is at the longest observation's end\n";
  }
  return out;
}

std::string mcfCsv(const McfRecord& r) {
  std::string out =
      "t,atRisk,events,mcf,variance,lower,upper,parametric.mcf,parametric.lower,parametric.upper\n";
  // Goes through JsonValue::number as the JSON tree does, not through the six digits of the text
  // table.
  auto number = [](double v) { return JsonValue::number(v).plainText(); };
  for (size_t i = 0; i < r.rows.size(); ++i) {
    const stats::McfStep& s = r.rows[i];
    out += number(s.t) + "," + std::to_string(s.atRisk) + "," + std::to_string(s.events) + "," +
           number(s.mcf) + "," + number(s.variance) + "," + number(s.lower) + "," + number(s.upper);
    // A row without a parametric entry gets three empty fields, which keeps it at the ten columns
    // of the header.
    if (i < r.parametricAtRows.size())
      out += "," + number(r.parametricAtRows[i].estimate) + "," + number(r.parametricAtRows[i].lower) +
             "," + number(r.parametricAtRows[i].upper);
    else out += ",,,";
    out += "\n";
  }
  return out;
}

}  // namespace velmora
