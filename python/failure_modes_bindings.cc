// The failure-mode fits for Python: _velmora.fit_failure_modes takes the
// rows (lower, upper, count: exact lower == upper, suspended upper = inf,
// found failed lower = 0) with their modes (or None), runs the engine's
// analysis with the GIL released and returns the records' JSON Lines, as
// `velmora analyze --model=... --format=json` prints them; velmora.py
// turns them into one dictionary. A record that could not be fitted raises
// ValueError with its message.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/failure_mode_analysis.h"
#include "platform/hershey_font.h"
#include "platform/hpgl_interpreter.h"
#include "platform/pen_table.h"
#include "platform/plot_page_svg.h"
#include "plot/failure_mode_plot.h"
#include "report/failure_mode_report.h"

namespace py = pybind11;

namespace {

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The array type forces contiguous doubles, so the values can be copied straight from the pointer.
// The copy owns its memory, which lets the analysis run later without the GIL and without touching
// the Python array.
std::vector<double> columnOf(const DoubleArray& a) {
  const py::buffer_info info = a.request();
  // Checked before shape[0] is read, since a zero-dimensional array has no such entry.
  if (info.ndim != 1) throw py::value_error("the rows must be one-dimensional");
  const double* data = static_cast<const double*>(info.ptr);
  return std::vector<double>(data, data + info.shape[0]);
}

// None and "two" mean the same; matching is exact, so "Two" is refused.
velmora::stats::BoundSides sidesOf(const std::optional<std::string>& sides) {
  if (!sides || *sides == "two") return velmora::stats::BoundSides::Two;
  if (*sides == "lower") return velmora::stats::BoundSides::Lower;
  if (*sides == "upper") return velmora::stats::BoundSides::Upper;
  throw py::value_error("sides must be 'two', 'lower' or 'upper', not '" + *sides + "'");
}

// Joins the three columns into one observation per row, keeping the caller's order so that
// modes[i] still belongs to observation i.
velmora::FailureModeData dataOf(const DoubleArray& lower, const DoubleArray& upper,
                                const DoubleArray& counts,
                                const std::optional<std::vector<std::string>>& modes) {
  const std::vector<double> l = columnOf(lower), u = columnOf(upper), c = columnOf(counts);
  // The loop below indexes all the columns by the length of lower, so the lengths must agree
  // first. Modes are compared only when they were given.
  if (u.size() != l.size() || c.size() != l.size() || (modes && modes->size() != l.size()))
    throw py::value_error("the rows' columns differ in length");
  velmora::FailureModeData data;
  // A lower end that is not above 0 becomes unbounded below: the row (0, 50, 3) is stored as
  // (-kUnbounded, 50, 3), while (20, 50, 3) keeps its 20.
  for (size_t i = 0; i < l.size(); ++i)
    data.observations.push_back({l[i] > 0 ? l[i] : -velmora::stats::kUnbounded, u[i], c[i]});
  if (modes) {
    // Set apart from the list itself, so that None differs from a list that happens to be empty.
    data.modesKnown = true;
    data.modes = *modes;
  }
  return data;
}

velmora::FailureModeModel modelOf(const std::string& model) {
  if (model == "mixture") return velmora::FailureModeModel::Mixture;
  if (model == "competing") return velmora::FailureModeModel::Competing;
  throw py::value_error("model must be 'mixture' or 'competing', not '" + model + "'");
}

}  // namespace

void bindFailureModes(py::module_& m) {
  m.def(
      "fit_failure_modes",
      [](const DoubleArray& lower, const DoubleArray& upper, const DoubleArray& counts,
         const std::optional<std::vector<std::string>>& modes, const std::string& model,
         const std::string& name, int confidence, const std::optional<std::string>& sides,
         const std::vector<double>& lives, const std::vector<double>& times) {
        // Everything that reads Python arrays or can refuse an option happens here, before the GIL
        // is released.
        const velmora::FailureModeData data = dataOf(lower, upper, counts, modes);
        velmora::FailureModeRequest request;
        request.model = modelOf(model);
        // Python gives a whole percentage and the request wants a fraction: 90 becomes 0.9.
        request.confidence = confidence / 100.0;
        request.questions.sides = sidesOf(sides);
        request.questions.lives = lives;
        request.questions.times = times;
        std::string text;
        // Carries the message out of the block, so that the Python exception is made with the GIL
        // held again.
        std::string error;
        {
          py::gil_scoped_release release;
          const velmora::FailureModeRecord record = velmora::analyzeFailureModes(name, data, request);
          if (!record.status.ok()) error = record.status.message();
          else text = velmora::failureModeJsonText(record);
        }
        if (!error.empty()) throw py::value_error(error);
        return text;
      },
      py::arg("lower"), py::arg("upper"), py::arg("counts"), py::arg("modes"), py::arg("model"),
      py::arg("name"), py::arg("confidence"), py::arg("sides"), py::arg("life"), py::arg("at"));

  // The page of `velmora analyze --model=... --plots` as SVG text.
  m.def(
      "failure_mode_plot_svg",
      [](const DoubleArray& lower, const DoubleArray& upper, const DoubleArray& counts,
         const std::optional<std::vector<std::string>>& modes, const std::string& model,
         const std::string& name) {
        const velmora::FailureModeData data = dataOf(lower, upper, counts, modes);
        velmora::FailureModeRequest request;
        // Only the model is set; confidence and questions keep the request's defaults, as this
        // function has no arguments for them.
        request.model = modelOf(model);
        std::string svg, error;
        {
          py::gil_scoped_release release;
          const velmora::FailureModeRecord record = velmora::analyzeFailureModes(name, data, request);
          // The test is for a report, not for an ok status as in fit_failure_modes: a record that
          // has one is drawn.
          if (!record.report) {
            error = record.status.message();
          } else {
            const std::string title = name + " " + model + " probability plot";
            // The font is optional: when none loads, the interpreter gets a null pointer. It is
            // held in a local because the pointer passed below refers to it.
            const std::optional<velmora::HersheyFont> font =
                velmora::HersheyFont::load(velmora::kPlotterFontPath);
            // The drawing takes two steps: the record becomes HPGL plotter commands, which are
            // interpreted into a page, and the page is then written as SVG with the default pens.
            const velmora::PlotPage page = velmora::interpretHpgl(
                velmora::failureModePlotHpgl(record, data, title), font ? &*font : nullptr);
            svg = velmora::plotPageSvg(page, velmora::defaultPenTable(), title);
          }
        }
        if (!error.empty()) throw py::value_error(error);
        return svg;
      },
      py::arg("lower"), py::arg("upper"), py::arg("counts"), py::arg("modes"), py::arg("model"),
      py::arg("name"));
}
