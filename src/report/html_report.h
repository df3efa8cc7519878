// The HTML report: one self-contained HTML5 document (inline CSS and SVG,
// no script, nothing fetched) that a team reads in a browser and prints on
// A4 or Letter. It is one more writer of the records: a section per record
// kind, each made by one function from its record, and the document around
// them. A new kind of analysis adds its section function here and hands
// its text to htmlReportDocument beside the others.
#pragma once

#include <string>
#include <vector>

#include "analysis/sample_record.h"

namespace velmora {

// The section of one sample's records (life data, exact or inspection):
// the data summary, the table of fits by AICc, the chosen fit (best AICc)
// with its bounds, lives, reliabilities and measures of fit, the notes and
// notices, and the plots (the chosen fit's paper, R(t) and h(t); every
// other family's paper). `number` numbers the section and its ids. A
// sample that could not be read says which file and why.
std::string lifeDataSection(const SampleRecord& sample, int number);

// The document around the sections, in their order, with a table of
// contents of their headings.
std::string htmlReportDocument(const std::string& title, const std::vector<std::string>& sections);

// The attribute with which every number of a section names its field of
// the record's JSON form ("mle.parameters.shape.estimate") beside
// data-value (the JSON's own digits); the row of a distribution's record
// carries data-distribution.
inline constexpr const char* kHtmlFieldAttribute = "data-field";

}  // namespace velmora
