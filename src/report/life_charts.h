// The plots of an exact fit a reliability engineer reads, as SVG: the
// family's probability paper (time in the data's units, percent failed
// from 0.1 to 99.9, the data's points, the fit's line and band, the B-lives
// marked), and R(t) and h(t) with their bands. Each has a <title>, a
// description and an aria-label, real text for its labels, and the
// Okabe-Ito colours with marker shapes and dash patterns that stay apart
// without colour vision.
#pragma once

#include <string>

#include "analysis/life_curves.h"

namespace velmora {

enum class LifeChart { Probability, Reliability, Hazard };

// The word of a chart in file names and Python: probability, reliability,
// hazard.
const char* lifeChartName(LifeChart chart);

// The <svg> element of a chart, to stand inline in HTML. `idPrefix` makes
// its ids unique in the document; `dataName` is the data's name in the
// title.
std::string lifeChartSvg(const LifeCurves& curves, LifeChart chart, const std::string& dataName,
                         const std::string& idPrefix);

// The same as a file of its own (an XML declaration before the element).
std::string lifeChartDocument(const LifeCurves& curves, LifeChart chart, const std::string& dataName);

}  // namespace velmora
