// _velmora.fit_alt(values, stress, options): the life-stress fits of units
// (suspended ones negative) at their stresses, as the JSON records of
// `velmora alt --format=json`, one text per fit in AICc order (velmora.py
// reads them into dictionaries). The options are the command's, checked by
// its parser so that both refuse the same things in the same words;
// ValueError for a bad option or sample.
#include "alt_bindings.h"

#include <pybind11/stl.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/alt_analysis.h"
#include "batch/alt_command.h"
#include "report/alt_record.h"

namespace py = pybind11;

namespace {

std::vector<std::string> fitAlt(const std::vector<double>& values, const std::vector<double>& stress,
                                const std::vector<std::string>& options) {
  if (values.size() != stress.size())
    throw py::value_error("values and stress differ in length: " + std::to_string(values.size()) + " and " +
                          std::to_string(stress.size()));
  std::vector<std::string> args = {"values"};
  args.insert(args.end(), options.begin(), options.end());
  velmora::AltOptions parsed;
  if (const velmora::Status status = velmora::parseAltOptions(args, parsed); !status.ok())
    throw py::value_error(status.message());
  std::vector<velmora::StressedObservation> units;
  units.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    if (!std::isfinite(v) || v == 0)
      throw py::value_error("values[" + std::to_string(i) + "] is " + (v == 0 ? "0" : "not a number") +
                            ": a failure time, or minus a suspended unit's time");
    units.push_back(
        {v > 0 ? velmora::stats::exactFailure(v) : velmora::stats::rightCensored(-v), stress[i]});
  }
  velmora::AltRecord record;
  {
    py::gil_scoped_release release;
    record = velmora::analyzeAlt(units, parsed.request);
  }
  if (!record.status.ok()) throw py::value_error(record.status.message());
  std::vector<std::string> out;
  for (const velmora::AltFitRecord& f : record.fits)
    out.push_back(velmora::altRecordJson(record, f).text());
  return out;
}

}  // namespace

void bindAlt(py::module_& m) {
  m.def("fit_alt", &fitAlt, py::arg("values"), py::arg("stress"), py::arg("options"));
}
