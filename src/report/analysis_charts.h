// The SVG charts of the analyses other than one sample's fit, for the HTML
// report, on the frame of report/svg_chart.h (titles, text alternatives,
// colours that stay apart without colour vision by their dashes and
// markers): a failure-mode fit on Weibull paper, an accelerated test's life
// against stress, Kaplan-Meier steps, a growth test's cumulative MTBF and a
// fleet's MCF. `dataName` names the data in the title; `id` makes the
// chart's ids unique in the page.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/alt_analysis.h"
#include "analysis/failure_mode_analysis.h"
#include "analysis/growth_analysis.h"
#include "analysis/mcf_analysis.h"
#include "analysis/survival_record.h"

namespace velmora {

// Weibull paper: the data's points (Kaplan-Meier, or Turnbull for
// intervals), the mixture's or the system's F(t), and each mode's own line.
// REQUIRES: record.report.
std::string failureModePaperSvg(const FailureModeRecord& record, const FailureModeData& data,
                                const std::string& dataName, const std::string& id);

// A fit's life (the first asked, else the median) against stress on log
// scales with its bounds, the units at their stresses, and the use stress
// with its life. REQUIRES: fit.problem empty.
std::string altLifeStressSvg(const AltRecord& record, const AltFitRecord& fit,
                             std::span<const StressedObservation> units, const std::string& dataName,
                             const std::string& id);

// The Kaplan-Meier (or Nelson-Aalen) steps of R(t) of each record (a group
// each) with their bands. REQUIRES: records ok, none Turnbull's.
std::string survivalStepsSvg(const std::vector<SurvivalRecord>& records, const std::string& dataName,
                             const std::string& id);

// The cumulative MTBF t_i / i at each failure and the fitted model's on log
// scales. REQUIRES: record ok.
std::string growthMtbfSvg(const GrowthRecord& record, const std::string& dataName, const std::string& id);

// Nelson's MCF steps with their bounds and the power-law process's M(t).
// REQUIRES: record ok.
std::string mcfStepsSvg(const McfRecord& record, const std::string& dataName, const std::string& id);

}  // namespace velmora
