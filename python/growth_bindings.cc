// The repairable-systems analyses for Python: the growth fits and the mean
// cumulative function, each returning its record's JSON text, which
// velmora.py reads into dicts and a DataFrame. Bad data and bad options are
// raised as ValueError with the record's message.
#include "growth_bindings.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/growth_analysis.h"
#include "analysis/mcf_analysis.h"
#include "report/growth_record.h"
#include "report/mcf_record.h"

namespace py = pybind11;

namespace {

// The common path of crow_amsaa and duane, which differ only in the model they pass. An absent end
// or target stays an empty optional in the request, so the analysis can tell it from a number.
std::string growthJson(std::vector<double> times, std::optional<double> end, double confidence,
                       std::optional<double> target, velmora::GrowthModel model) {
  velmora::GrowthRequest request;
  request.times = std::move(times);
  request.end = end;
  request.confidence = confidence;
  request.targetMtbf = target;
  request.model = model;
  const velmora::GrowthRecord record = velmora::analyzeGrowth("times", std::move(request));
  // The status is tested before any text is made, so a refused record reaches Python as an
  // exception and not as JSON.
  if (!record.status.ok()) throw py::value_error(record.status.message());
  return velmora::growthJsonTree(record).text();
}

}  // namespace

void bindGrowth(py::module_& m) {
  m.def(
      "crow_amsaa",
      [](std::vector<double> times, std::optional<double> end, double confidence,
         std::optional<double> target) {
        // pybind11 has already built a vector for this call, so it is moved down to the request
        // instead of being copied at each step.
        return growthJson(std::move(times), end, confidence, target, velmora::GrowthModel::CrowAmsaa);
      },
      py::arg("times"), py::arg("end"), py::arg("confidence"), py::arg("target"));
  m.def(
      "duane",
      [](std::vector<double> times, std::optional<double> end, double confidence,
         std::optional<double> target) {
        return growthJson(std::move(times), end, confidence, target, velmora::GrowthModel::Duane);
      },
      py::arg("times"), py::arg("end"), py::arg("confidence"), py::arg("target"));
  m.def(
      "mcf",
      [](const std::vector<std::string>& systems, const std::vector<double>& times,
         const std::vector<std::string>& events, double confidence) {
        velmora::McfRequest request;
        request.confidence = confidence;
        for (size_t i = 0; i < systems.size(); ++i) {
          const std::string& e = events[i];
          // Either case is accepted. The loop stops at the first bad word and names it by its
          // Python index, counted from 0.
          if (e != "F" && e != "E" && e != "f" && e != "e")
            throw py::value_error("events[" + std::to_string(i) + "]: \"" + e +
                                  "\" is neither F (a failure) nor E (the end of observation)");
          // The event letter shrinks to a flag that is true for the end of observation. The last
          // field counts from 1: the entry at events[2] carries 3.
          request.events.push_back({systems[i], times[i], e == "E" || e == "e", static_cast<int>(i + 1)});
        }
        const velmora::McfRecord record = velmora::analyzeMcf("data", request);
        // The analysis judges the data as a whole, after the words have passed the loop above.
        if (!record.status.ok()) throw py::value_error(record.status.message());
        return velmora::mcfJsonTree(record).text();
      },
      py::arg("systems"), py::arg("times"), py::arg("events"), py::arg("confidence"));
}
