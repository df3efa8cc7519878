// The compiled part of velmora.fleet: the command line of `velmora analyze`
// parsed by the command's own parser, and a task's files analysed by the
// command's own path, so that the fleet's CSV is the command's byte for byte.
#include "fleet_bindings.h"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "batch/analyze_command.h"
#include "batch/batch_plots.h"
#include "model/analysis_vocabulary.h"

namespace py = pybind11;

namespace velmora::python {
namespace {

// The options of `velmora analyze ARGS FILE` (ARGS without files: the
// fleet names them); ValueError with the command's message for a bad one.
AnalyzeOptions parsedOptions(std::vector<std::string> args) {
  args.insert(args.end(), {"--", "FILE"});
  AnalyzeOptions options;
  if (const Status parsed = parseAnalyzeOptions(args, options); !parsed.ok())
    throw py::value_error(parsed.message());
  options.files.clear();
  return options;
}

const char* formatName(OutputFormat format) {
  switch (format) {
    case OutputFormat::Text: return "text";
    case OutputFormat::Json: return "json";
    case OutputFormat::Csv: return "csv";
  }
  return "text";
}

}  // namespace

void bindFleet(py::module_& m) {
  m.def(
      "analyze_arguments",
      [](const std::vector<std::string>& args) {
        const AnalyzeOptions o = parsedOptions(args);
        py::dict out;
        out["format"] = formatName(o.format);
        out["plots"] = o.plotsDir;
        out["force"] = o.force;
        out["jobs"] = o.jobs;
        out["help"] = o.help;
        return out;
      },
      py::arg("args"),
      "The options ARGS of `velmora analyze` (no files) parsed by the command: a dict of its format, "
      "plots folder, force, jobs and help; ValueError with the command's message for a bad one.");

  m.def("analyze_usage", &analyzeUsageText);

  m.def(
      "plot_stems",
      [](const std::vector<std::string>& files) {
        const PlotNames names(files);
        std::vector<std::string> stems;
        for (size_t i = 0; i < files.size(); ++i) stems.push_back(names.stem(i));
        return stems;
      },
      py::arg("files"), "The stems of the plots' file names of the files, as the command names them.");

  m.def(
      "prepare_plot_folder",
      [](const std::string& dir) {
        if (const Status prepared = preparePlotFolder(dir); !prepared.ok())
          throw py::value_error(prepared.message());
      },
      py::arg("dir"));

  m.def(
      "analyze_rows",
      [](const std::vector<std::string>& paths, const std::vector<std::string>& stems,
         const std::vector<std::string>& args, int threads) {
        // The options of the command line without its files, as CSV.
        AnalyzeOptions options = parsedOptions(args);
        options.format = OutputFormat::Csv;
        if (!stems.empty() && stems.size() != paths.size())
          throw py::value_error("one plot stem for each path");
        std::string out, err;
        bool ok = true;
        {
          py::gil_scoped_release release;
          // Threads 0: the command line's --jobs, else one.
          runOrderedJobs(
              paths.size(), threads > 0 ? threads : std::max(1, options.jobs),
              [&](size_t i) {
                return analyzeOneSafely(paths[i], options, false,
                                        stems.empty() || options.plotsDir.empty() ? nullptr : &stems[i]);
              },
              [&](size_t, const JobOutput& output) {
                out += output.out;
                err += output.err;
                ok = ok && output.ok;
              });
        }
        return py::make_tuple(py::bytes(out), py::bytes(err), ok);
      },
      py::arg("paths"), py::arg("stems"), py::arg("args"), py::arg("threads") = 0,
      "The rows of `velmora analyze PATHS ARGS --format=csv` without the header, as bytes; what the "
      "command prints on standard error for them, as bytes; and whether every file was analysed. "
      "The GIL released throughout; `threads` files analysed at once (0: the arguments' --jobs, else 1).");
}

}  // namespace velmora::python
