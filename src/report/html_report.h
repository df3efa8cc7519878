// The HTML report: one self-contained HTML5 document (inline CSS and SVG,
// no script, nothing fetched) that a team reads in a browser and prints on
// A4 or Letter. It is one more writer of the records: a section per record
// kind, each made by one function from its record, and the document around
// them. A new kind of analysis adds its section function here and hands
// its text to htmlReportDocument beside the others.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/alt_analysis.h"
#include "analysis/failure_mode_analysis.h"
#include "analysis/group_comparison.h"
#include "analysis/growth_analysis.h"
#include "analysis/mcf_analysis.h"
#include "analysis/sample_record.h"
#include "analysis/survival_record.h"

namespace velmora {

// The section of one sample's records (life data, exact or inspection):
// the data summary, the table of fits by AICc, the chosen fit (best AICc)
// with its bounds, lives, reliabilities and measures of fit, the notes and
// notices, and the plots (the chosen fit's paper, R(t) and h(t); every
// other family's paper). `number` numbers the section and its ids. A
// sample that could not be read says which file and why.
std::string lifeDataSection(const SampleRecord& sample, int number);

// The sections of the other analyses, each from its record and its JSON
// form (report/record_tables.h: every row names its JSON line in
// data-record), with its charts (report/analysis_charts.h); a record that
// is not ok says why in its section.
// Failure modes (analyze --model): the fit's tables, each failure's mode
// probabilities, and the paper with the mixture's or system's F(t) and
// each mode's line.
std::string failureModeSection(const FailureModeRecord& record, const FailureModeData& data, int number);
// An accelerated test (alt): its levels, a table per fit in AICc order, and
// each fit's life against stress.
std::string altSection(const AltRecord& record, std::span<const StressedObservation> units, int number);
// The nonparametric view of a file (survival, or the groups of --by): the
// table of each group, their steps on one chart, and the comparison of the
// groups when there is one.
std::string survivalSection(const std::string& path, const std::vector<SurvivalRecord>& tables,
                            const GroupComparisonRecord* comparison, int number);
// Reliability growth: the trend test, the fit and the cumulative MTBF
// chart. `suspendedRows` as the growth command's JSON gives them.
std::string growthSection(const GrowthRecord& record, size_t suspendedRows, int number);
// A fleet's mean cumulative function: its table and its steps.
std::string mcfSection(const McfRecord& record, int number);
// The section of an input that gave no record: which and why.
std::string notAnalysedSection(const std::string& path, const std::string& why, int number);

// The document around the sections, in their order, with a table of
// contents of their headings.
std::string htmlReportDocument(const std::string& title, const std::vector<std::string>& sections);

// The attribute with which every number of a section names its field of
// the record's JSON form ("mle.parameters.shape.estimate") beside
// data-value (the JSON's own digits); the row of a distribution's record
// carries data-distribution.
inline constexpr const char* kHtmlFieldAttribute = "data-field";

}  // namespace velmora
