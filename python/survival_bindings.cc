// The compiled part of velmora.kaplan_meier, velmora.nelson_aalen and
// velmora.compare: a sample's values (suspended units negative) and, for the
// comparison, each value's group, through the engine's records; each record
// comes back as its JSON text, which velmora.py reads into a DataFrame or a
// dict, so that the module and `velmora survival` / `velmora compare`
// cannot disagree.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "analysis/group_comparison.h"
#include "analysis/survival_record.h"
#include "report/survival_json.h"
#include "stats/distribution_table.h"

namespace py = pybind11;

namespace velmora {
namespace {

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

std::vector<stats::Observation> observationsOf(const DoubleArray& values) {
  const auto v = values.unchecked<1>();
  std::vector<stats::Observation> out;
  out.reserve(static_cast<size_t>(v.shape(0)));
  for (py::ssize_t i = 0; i < v.shape(0); ++i)
    out.push_back(v(i) < 0 ? stats::rightCensored(-v(i)) : stats::exactFailure(v(i)));
  return out;
}

stats::SurvivalBounds boundsOf(const std::string& word) {
  if (word == "plain") return stats::SurvivalBounds::Plain;
  if (word == "log") return stats::SurvivalBounds::Log;
  if (word == "loglog") return stats::SurvivalBounds::LogLog;
  throw py::value_error("bounds must be \"plain\", \"log\" or \"loglog\", not \"" + word + "\"");
}

// The record's JSON text; ValueError with the record's message when it has
// no table.
std::string survivalText(const DoubleArray& values, bool nelsonAalen, const std::string& bounds,
                         int confidence) {
  SurvivalRequest request;
  request.method = nelsonAalen ? stats::SurvivalMethod::NelsonAalen : stats::SurvivalMethod::KaplanMeier;
  request.bounds = boundsOf(bounds);
  request.confidencePct = confidence;
  const std::vector<stats::Observation> observations = observationsOf(values);
  SurvivalRecord record;
  {
    py::gil_scoped_release released;
    record = survivalRecord("values", "", observations, request);
  }
  if (!record.status.ok()) throw py::value_error(record.status.message());
  return survivalJson(record).text();
}

std::string compareText(const DoubleArray& values, const std::vector<std::string>& labels,
                        const std::string& dist, int confidence) {
  const std::vector<stats::Observation> observations = observationsOf(values);
  if (labels.size() != observations.size())
    throw py::value_error("groups must name the group of each value: " + std::to_string(labels.size()) +
                          " groups for " + std::to_string(observations.size()) + " values");
  const stats::DistributionEntry* row = stats::findDistribution(dist);
  if (!row) throw py::value_error("dist must name a distribution of the table, not \"" + dist + "\"");
  GroupGatherer gatherer;
  for (size_t i = 0; i < labels.size(); ++i)
    gatherer.groupOf(labels[i]).observations.push_back(observations[i]);
  const std::vector<SampleGroup> groups = gatherer.take();
  CompareRequest request;
  request.distribution = row->id;
  request.confidencePct = confidence;
  GroupComparisonRecord record;
  {
    py::gil_scoped_release released;
    record = compareGroups("values", groups, request);
  }
  if (!record.status.ok()) throw py::value_error(record.status.message());
  return comparisonJson(record).text();
}

}  // namespace
}  // namespace velmora

void bindSurvival(pybind11::module_& m) {
  m.def("survival_table", &velmora::survivalText, py::arg("values"), py::arg("nelson_aalen"),
        py::arg("bounds"), py::arg("confidence"));
  m.def("compare", &velmora::compareText, py::arg("values"), py::arg("groups"), py::arg("dist"),
        py::arg("confidence"));
}
