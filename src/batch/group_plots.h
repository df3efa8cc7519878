// The pictures of groups: every group of a file on one probability plot
// (analyze --by with --plots), and the groups' likelihood contours on one
// page (compare with --plots), each an SVG file written whole.
#pragma once

#include <string>
#include <vector>

#include "analysis/group_comparison.h"
#include "analysis/sample_record.h"
#include "platform/exclusive_file.h"
#include "platform/status.h"
#include "plot/group_chart.h"

namespace velmora {

// The probability plot of the groups' records under their analysis i: each
// group's nonparametric points (Kaplan-Meier, or Turnbull's for inspection
// data) and its exact fit's F.
Chart groupProbabilityChart(const std::vector<SampleRecord>& groups, size_t analysis);

// The groups' likelihood contours at the record's confidence, their tops and
// the point of the smallest largest deviance; no series for a row without
// two parameters.
Chart contourChart(const GroupComparisonRecord& record, const std::vector<SampleGroup>& groups);

// Writes STEM-DIST-groups.svg for each distribution of the records into dir.
Status writeGroupPlots(const std::vector<SampleRecord>& groups, const std::string& stem,
                       const std::string& dir, ExistingFile existing);

// Writes STEM-DIST-contours.svg into dir.
Status writeContourPlot(const GroupComparisonRecord& record, const std::vector<SampleGroup>& groups,
                        const std::string& stem, const std::string& dir, ExistingFile existing);

}  // namespace velmora
