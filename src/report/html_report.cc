/*
 * Builds the HTML section of one sample and joins finished sections into a page. lifeDataSection()
 * ranks the fits, chooses the best one that is a record's own, and adds tables, notes and figures
 * in that order. Numbers of a record reach the tables by path, through a NumberFields filled by
 * writeRecordFields(), so a cell can carry its field's name and JSON digits. htmlReportDocument()
 * works on the sections' text and finds each heading and id by searching, so it depends on the
 * markup lifeDataSection() writes.
 */
#include "report/html_report.h"

#include <cmath>
#include <map>
#include <optional>

#include "analysis/interval_analysis.h"
#include "analysis/life_curves.h"
#include "platform/cp437.h"
#include "report/fit_ranking.h"
#include "report/html_parts.h"
#include "report/json_value.h"
#include "report/life_charts.h"
#include "report/markup_text.h"
#include "report/record_fields.h"

namespace velmora {
namespace {

// The numbers of a record by their path in its JSON form, from the same
// walk that writes the JSON, so that the page cannot show another number.
class NumberFields : public RecordSink {
 public:
  struct Number {
    double value;
    bool single;
  };
  void openObject(std::string_view key) override { open(key, false); }
  void openArray(std::string_view key) override { open(key, true); }
  void close() override { levels_.pop_back(); }
  // The path is thrown away, but building it moves an array's index on; without the call, numbers
  // after a null, a boolean or a text in an array would get an index too low.
  void null(std::string_view key) override { path(key); }
  void boolean(std::string_view key, bool) override { path(key); }
  void number(std::string_view key, double value, bool single) override {
    numbers_[path(key)] = {value, single};
  }
  void text(std::string_view key, std::string_view) override { path(key); }

  // Null means the path held no number, whether it was never written or written as another kind.
  // The pointer leads into the map, so it lasts no longer than this object.
  const Number* find(const std::string& path) const {
    const auto found = numbers_.find(path);
    return found == numbers_.end() ? nullptr : &found->second;
  }

 private:
  struct Level {
    std::string path;
    bool array;
    // Index of the array's next element; objects leave it at 0.
    int next = 0;
  };
  // The path of a key at the current level (an array's next index).
  std::string path(std::string_view key) {
    if (levels_.empty()) return std::string(key);
    Level& level = levels_.back();
    // In an array the key is ignored and the index used and advanced. The estimate of the second
    // life thus gets "mle.life.1.estimate".
    const std::string name = level.array ? std::to_string(level.next++) : std::string(key);
    return level.path.empty() ? name : level.path + "." + name;
  }
  void open(std::string_view key, bool array) {
    // Taken before the push, so the new level is named, and counted, within its parent.
    const std::string p = path(key);
    levels_.push_back({p, array});
  }
  std::vector<Level> levels_;
  std::map<std::string, Number> numbers_;
};

NumberFields numbersOf(const SampleRecord& sample, const DistributionRecord& record) {
  NumberFields fields;
  writeRecordFields(sample, record, fields);
  return fields;
}

// A table cell of a record's number: its six digits shown, its field and
// its JSON digits in attributes; "-" where the record has none.
std::string numberCell(const NumberFields& fields, const std::string& path) {
  const NumberFields::Number* n = fields.find(path);
  if (!n) return "<td class=\"num\">-</td>";
  std::string json;
  appendJsonNumber(json, n->value, n->single);
  // The cell shows a rounded number while data-value keeps the JSON digits, so rounding loses
  // nothing for whoever reads the attribute.
  return std::string("<td class=\"num\" ") + kHtmlFieldAttribute + "=\"" + markupEscaped(path) +
         "\" data-value=\"" + json + "\">" + markupEscaped(shownNumber(n->value)) + "</td>";
}

std::string plainCell(const std::string& text) { return "<td>" + markupEscaped(text) + "</td>"; }
std::string plainNumberCell(double v) {
  return "<td class=\"num\">" + markupEscaped(shownNumber(v)) + "</td>";
}

std::string distributionRow(const DistributionRecord& a) {
  return "<tr data-distribution=\"" + markupEscaped(std::string(fittedName(a.fitted))) + "\">";
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string dataSummary(const SampleRecord& sample) {
  // The first analysis speaks for the sample here, so the caller must have at least one; the unit
  // counts and the confidence are taken from it.
  const DistributionRecord& a = sample.analyses.front();
  const NumberFields fields = numbersOf(sample, a);
  std::string rows;
  auto row = [&](const std::string& name, const std::string& cell) {
    rows += distributionRow(a) + "<th scope=\"row\">" + markupEscaped(name) + "</th>" + cell + "</tr>\n";
  };
  row("Units", numberCell(fields, "counts.observed"));
  row("Failed", numberCell(fields, "counts.failed"));
  row("Suspended (right-censored)", numberCell(fields, "counts.suspended"));
  // Inspection data gets a finer breakdown, read from the interval counts directly; these cells
  // therefore carry no field attribute.
  if (a.interval) {
    const IntervalCounts& c = a.interval->counts;
    row("Exact failure times", plainNumberCell(c.exact));
    row("Failed before an inspection (left-censored)", plainNumberCell(c.leftCensored));
    row("Failed between inspections (interval-censored)", plainNumberCell(c.intervals));
    row("Still running at the last inspection", plainNumberCell(c.rightCensored));
  }
  std::string kinds = a.interval                                          ? "inspection data (intervals)"
                      : a.options.analysisMode == AnalysisMode::PreRanked ? "pre-ranked points"
                                                                          : "exact failure times";
  if (!a.interval && a.result.suspended() > 0) kinds += ", right-censored (suspended) units";
  row("Censoring", plainCell(kinds));
  const MleQuestions& q = sample.request.questions;
  std::string bounds =
      std::to_string(sample.analyses.front().options.confidencePct) + " % " +
      (q.sides == stats::BoundSides::Two ? "two-sided"
                                         : std::string(stats::boundSidesName(q.sides)) + " one-sided") +
      ", " + (q.method == stats::BoundMethod::Fisher ? "Fisher matrix" : "likelihood ratio");
  if (q.fixedShape) bounds += "; Weibull shape fixed at " + shownNumber(*q.fixedShape) + " (Weibayes)";
  row("Bounds", plainCell(bounds));
  return htmlTable("Data and request", {"", "Value"}, rows);
}

std::string fitsTable(const SampleRecord& sample, const std::vector<FitRow>& ranking) {
  std::string rows;
  int rank = 0;
  for (const FitRow& r : ranking) {
    // Rank runs over all rows, those without a fit included, so it matches the position in the
    // ranking.
    ++rank;
    // Only the row of a record's own fit has its fields; a fit at 0 beside
    // a searched location is shown as it is.
    const bool own = r.record && r.record->mleReport && r.report == &*r.record->mleReport;
    rows += (r.record ? distributionRow(*r.record) : std::string("<tr>")) + plainNumberCell(rank) +
            "<th scope=\"row\">" + markupEscaped(r.name) + "</th>" + plainCell(r.xo) +
            plainNumberCell(r.parameters);
    if (!r.report) {
      // The five spanned columns are logLik to AD*, after the four cells already written; a change
      // to the header's columns must be matched here.
      rows += "<td colspan=\"5\">no fit: " + markupEscaped(r.whyNoFit) + "</td></tr>\n";
      continue;
    }
    if (own) {
      const NumberFields f = numbersOf(sample, *r.record);
      rows += numberCell(f, "mle.logLikelihood") + numberCell(f, "mle.aic") +
              numberCell(f, "mle.fit.aicc") + numberCell(f, "mle.fit.bic") +
              numberCell(f, "mle.fit.andersonDarling");
    } else {
      const stats::InformationCriteria& c = r.report->criteria;
      rows += plainNumberCell(c.logLikelihood) + plainNumberCell(c.aic) + plainNumberCell(c.aicc) +
              plainNumberCell(c.bic) + plainNumberCell(r.report->andersonDarling);
    }
    rows += "</tr>\n";
  }
  return htmlTable("Exact maximum-likelihood fits by AICc (best first)",
               {"Rank", "Distribution", "xo", "k", "logLik", "AIC", "AICc", "BIC", "AD*"}, rows);
}

// REQUIRES: a record with an mleReport. Each table's text is assembled in rows and then added to
// out, so rows must be cleared before the next one starts or earlier rows would repeat.
std::string chosenFitTables(const SampleRecord& sample, const DistributionRecord& a) {
  const MleReport& r = *a.mleReport;
  const NumberFields f = numbersOf(sample, a);
  std::string out;
  std::string rows;
  for (const stats::NamedEstimate& p : r.parameters) {
    const std::string base = "mle.parameters." + p.name + ".";
    rows += distributionRow(a) + "<th scope=\"row\">" + markupEscaped(p.name) + "</th>" +
            numberCell(f, base + "estimate") + numberCell(f, base + "se") + numberCell(f, base + "lower") +
            numberCell(f, base + "upper") + "</tr>\n";
  }
  // A family on the positive axis has a location; its three empty cells fill the row to the five
  // columns of the header.
  if (stats::distributionEntry(a.fitted).positiveSupport)
    rows += distributionRow(a) + "<th scope=\"row\">xo (location)</th>" + numberCell(f, "mle.xo") +
            "<td></td><td></td><td></td></tr>\n";
  out += htmlTable("Parameters", {"Parameter", "Estimate", "Std. error", "Lower", "Upper"}, rows);
  if (!r.lives.empty()) {
    rows.clear();
    for (size_t i = 0; i < r.lives.size(); ++i) {
      // The loop index doubles as the index in the JSON array, so lives must be written there in
      // the same order and without gaps.
      const std::string base = "mle.life." + std::to_string(i) + ".";
      rows += distributionRow(a) + "<th scope=\"row\">B" + markupEscaped(shownNumber(r.lives[i].percent)) +
              "</th>" + numberCell(f, base + "estimate") + numberCell(f, base + "lower") +
              numberCell(f, base + "upper") + "</tr>\n";
    }
    out += htmlTable("Lives: the time by which P % fail", {"Life", "Estimate", "Lower", "Upper"}, rows);
  }
  if (!r.reliabilities.empty()) {
    rows.clear();
    for (size_t i = 0; i < r.reliabilities.size(); ++i) {
      const std::string base = "mle.reliability." + std::to_string(i) + ".";
      rows += distributionRow(a) + numberCell(f, base + "t") + numberCell(f, base + "R") +
              numberCell(f, base + "lower") + numberCell(f, base + "upper") + numberCell(f, base + "F") +
              "</tr>\n";
    }
    out += htmlTable("Reliability at the times asked", {"t", "R(t)", "Lower", "Upper", "F(t)"}, rows);
  }
  rows.clear();
  // A path that holds no number shows as "-", so a measure's row stays even when it has no value.
  auto measure = [&](const std::string& name, const std::string& path) {
    rows += distributionRow(a) + "<th scope=\"row\">" + markupEscaped(name) + "</th>" +
            numberCell(f, path) + "</tr>\n";
  };
  measure("Log-likelihood", "mle.logLikelihood");
  measure("AIC", "mle.aic");
  measure("AICc", "mle.fit.aicc");
  measure("BIC", "mle.fit.bic");
  measure("Anderson-Darling (adjusted)", "mle.fit.andersonDarling");
  measure("Mean", "mle.xmean");
  measure("Standard deviation", "mle.sigx");
  measure("Iterations", "mle.iterations");
  rows += distributionRow(a) + "<th scope=\"row\">Converged</th>" + plainCell(r.converged ? "yes" : "no") +
          "</tr>\n";
  out += htmlTable("Goodness of fit", {"Measure", "Value"}, rows);
  return out;
}

// What each record says beside its numbers: notes, and the notice of an
// analysis that stopped.
std::string notesList(const SampleRecord& sample) {
  std::string items;
  // Warnings are converted from code page 437 before escaping, since the page is declared as
  // UTF-8.
  for (const std::string& w : sample.readWarnings)
    items += "<li>" + markupEscaped(cp437ToUtf8(w)) + "</li>\n";
  for (const DistributionRecord& a : sample.analyses) {
    const std::string name(fittedName(a.fitted));
    if (const Status s = analysisStatus(sample, a); !s.ok())
      items += "<li class=\"notice\"><strong>" + markupEscaped(name) + ": the analysis stopped:</strong> " +
               markupEscaped(cp437ToUtf8(s.message())) + "</li>\n";
    if (const std::string note = recordNote(a); !note.empty())
      items += "<li>" + markupEscaped(name) + ": " + markupEscaped(cp437ToUtf8(note)) + "</li>\n";
    if (a.mleReport)
      for (const std::string& p : a.mleReport->problems)
        items += "<li>" + markupEscaped(name) + ": " + markupEscaped(p) + "</li>\n";
  }
  if (items.empty()) return "";
  return "<h3>Notes</h3>\n<ul class=\"notes\">\n" + items + "</ul>\n";
}

// Joins the estimates with their bounds for a caption, as in "beta = 2 [1.5, 2.6], eta = 100 [80,
// 125]"; the comma goes before every entry but the first.
std::string parameterWords(const MleReport& r) {
  std::string s;
  for (const stats::NamedEstimate& p : r.parameters)
    s += (s.empty() ? "" : ", ") + p.name + " = " + shownNumber(p.value.estimate) + " [" +
         shownNumber(p.value.lower) + ", " + shownNumber(p.value.upper) + "]";
  return s;
}

}  // namespace

std::string lifeDataSection(const SampleRecord& sample, int number) {
  // The number makes this id and the chart ids built on it unique, so it must differ between
  // sections of one page.
  const std::string id = "s" + std::to_string(number);
  const std::string name = cp437ToUtf8(trimmed(sample.title));
  std::string out = "<section id=\"" + id + "\" class=\"sample\">\n<h2>" + std::to_string(number) + ". " +
                    markupEscaped(sample.path) +
                    (sample.group.empty() ? "" : ", group " + markupEscaped(sample.group)) +
                    "</h2>\n";
  if (!sample.status.ok() || sample.analyses.empty()) {
    // This path closes the section itself, so the markup stays complete and the sample can still
    // be listed in the contents.
    return out + "<p class=\"notice\" role=\"alert\"><strong>Not analysed:</strong> " +
           markupEscaped(cp437ToUtf8(sample.status.message())) + "</p>\n</section>\n";
  }
  out += dataSummary(sample);
  const std::vector<FitRow> ranking = fitsByAicc(sample);
  if (sample.analyses.size() > 1) out += fitsTable(sample, ranking);
  // Takes the first ranked row whose report is the record's own, passing over a fit at 0 even when
  // that ranks first, because the tables look numbers up in the record's JSON fields, which
  // describe its own fit. Rows without a report are skipped too, so chosen can stay null.
  const DistributionRecord* chosen = nullptr;
  for (const FitRow& r : ranking)
    if (r.report && r.record && r.record->mleReport && r.report == &*r.record->mleReport) {
      chosen = r.record;
      break;
    }
  if (chosen) {
    const std::string family(fittedName(chosen->fitted));
    out += "<h3>Chosen fit: " + markupEscaped(family) + (sample.analyses.size() > 1 ? " (best AICc)" : "") +
           "</h3>\n" + chosenFitTables(sample, *chosen);
  } else {
    out += "<p class=\"notice\">No exact fit to report.</p>\n";
  }
  out += notesList(sample);
  std::string figures;
  if (chosen) {
    std::string why;
    // Curves may be unavailable for a fit that has tables; the reason is then shown in place of
    // the three charts.
    if (const std::optional<LifeCurves> c = lifeCurves(sample, *chosen, &why)) {
      int k = 0;
      for (LifeChart chart : {LifeChart::Probability, LifeChart::Reliability, LifeChart::Hazard})
        figures += htmlFigure(lifeChartSvg(*c, chart, name, id + "-c" + std::to_string(k++)),
                          std::string(fittedName(chosen->fitted)) + " " + lifeChartName(chart) +
                              " plot of the chosen fit");
    } else {
      out += "<p class=\"notice\">No plots: " + markupEscaped(why) + "</p>\n";
    }
  }
  int k = 0;
  for (const DistributionRecord& a : sample.analyses) {
    // Counted before the skip, so the number is the analysis's position: with the second of three
    // chosen, section 1 can have s1-p1 and s1-p3.
    ++k;
    // Comparing addresses works because chosen points into sample.analyses, where the ranking took
    // its records from.
    if (&a == chosen || !a.mleReport) continue;
    // No reason is asked for here, so a fit without curves just gets no figure.
    if (const std::optional<LifeCurves> c = lifeCurves(sample, a))
      figures += htmlFigure(lifeChartSvg(*c, LifeChart::Probability, name, id + "-p" + std::to_string(k)),
                        std::string(fittedName(a.fitted)) + ": " + parameterWords(*a.mleReport));
  }
  if (!figures.empty()) out += "<h3>Plots</h3>\n<div class=\"figures\">\n" + figures + "</div>\n";
  return out + "</section>\n";
}

// The title is escaped in both places; the sections are inserted as they are and must be complete
// markup. The print rules start a new page for each sample but the first and hide the contents.
std::string htmlReportDocument(const std::string& title, const std::vector<std::string>& sections) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      markupEscaped(title) +
      "</title>\n<style>\n"
      "@page { margin: 14mm; }\n"
      "body { font-family: sans-serif; color: #000; background: #fff; margin: 1.5em auto; max-width: 46em; "
      "padding: 0 1em; line-height: 1.35; }\n"
      "h1 { font-size: 1.5em; } h2 { font-size: 1.25em; border-bottom: 2px solid #0072B2; margin-top: 2em; }\n"
      "h3 { font-size: 1.05em; margin-bottom: 0.3em; }\n"
      "table { border-collapse: collapse; margin: 0.6em 0 1em; font-size: 0.9em; }\n"
      "caption { text-align: left; font-weight: bold; padding-bottom: 0.2em; }\n"
      "th, td { border: 1px solid #999; padding: 0.15em 0.5em; text-align: left; }\n"
      "thead th { background: #E8F1F8; }\n"
      "td.num { text-align: right; font-variant-numeric: tabular-nums; }\n"
      ".notice { color: #8B2500; }\n"
      "figure { margin: 1em 0; break-inside: avoid; page-break-inside: avoid; }\n"
      "figure svg { width: 100%; height: auto; max-width: 640px; display: block; }\n"
      "figcaption { font-size: 0.85em; color: #333; }\n"
      "@media print { body { margin: 0; max-width: none; } section.sample { break-before: page; } "
      "section.sample:first-of-type { break-before: auto; } table, figure { break-inside: avoid; } "
      "nav { display: none; } figure svg { height: 112mm; } }\n"
      "</style>\n</head>\n<body>\n<header>\n<h1>" +
      markupEscaped(title) + "</h1>\n</header>\n";
  if (sections.size() > 1) {
    out += "<nav aria-label=\"Contents\">\n<ol>\n";
    for (size_t i = 0; i < sections.size(); ++i) {
      // The heading of each section is its first <h2>.
      const std::string& s = sections[i];
      const size_t open = s.find("<h2>"), close = s.find("</h2>");
      // The first id in the text must be the section's own, which holds for lifeDataSection()
      // because its opening tag comes first.
      const size_t idAt = s.find("id=\"");
      // A section lacking any of the three is left out of the contents only; its text still goes
      // into the page below.
      if (open == std::string::npos || close == std::string::npos || idAt == std::string::npos) continue;
      // Skips the four characters up to and including the opening quote and stops at the next
      // quote: id="s12" gives s12.
      const std::string sectionId = s.substr(idAt + 4, s.find('"', idAt + 4) - idAt - 4);
      // lifeDataSection() has already escaped its heading, so the text is copied without a second
      // escaping.
      out += "<li><a href=\"#" + sectionId + "\">" + s.substr(open + 4, close - open - 4) + "</a></li>\n";
    }
    out += "</ol>\n</nav>\n";
  }
  out += "<main>\n";
  for (const std::string& s : sections) out += s;
  return out + "</main>\n</body>\n</html>\n";
}

}  // namespace velmora
