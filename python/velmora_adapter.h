// The Python module's one door into the program: samples in memory and data
// files through the same loading, ranking, analyses and exact fit as
// `velmora analyze`, handed back as the command's records. Nothing else of
// the module sees the program's types, so that only this pair follows them.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::python {

// Data or options that cannot be analysed, with the command line's message
// (ValueError in Python).
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be read or written (OSError in Python).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The options of `velmora analyze` the module takes, as their command line
// texts would give them.
struct FitOptions {
  std::string distribution = "weibull";  // weibull, normal, lognormal or all
  int confidence = 75;                   // 50..99
  int percentile = 5;                    // 1..99
  std::string xo;                        // empty (location 0), "search" or a number
  // Further options of the command line, as written there: --bounds, --sides,
  // --shape, --life, --at.
  std::vector<std::string> more;
};

// The exact maximum-likelihood fit of one distribution, in double.
struct ExactParameters {
  bool fitted = false;  // false: no fit (the record's mle.note says why)
  double xo = 0;
  // Mean and standard deviation of x (Normal) or ln(x - xo) (Lognormal);
  // Weibull: ln(scale - xo) and 1 / shape.
  double mu = 0;
  double sigma = 0;
  double shape = 0;  // Weibull only
  double scale = 0;  // Weibull only, location included
  double logLikelihood = 0;
  double aic = 0;
  bool converged = false;
};

// The form a record is given in: a JSON object or a CSV row.
enum class RecordForm { Json, Csv };

// One file (or sample) and distribution.
struct FitRecord {
  std::string distribution;  // "Weibull", "Normal" or "Lognormal"
  std::string json;          // RecordForm::Json: the record of --format=json
  std::string csvRow;        // RecordForm::Csv: its row of --format=csv, with its line end
  std::optional<std::string> error;
  ExactParameters mle;
};

// Analyses a sample held in memory, negative values suspended, as a data
// file of these values (one per line, in their shortest exact digits) named
// `name` would be analysed: one record per distribution. Data the loading
// refuses give records holding its message (starting with name), as a file
// does. Throws DataError for options the command line refuses.
std::vector<FitRecord> fitValues(std::span<const double> values, const std::string& name,
                                 const FitOptions& options);

// Analyses inspection data held in memory as `velmora analyze` analyses a
// start,end,count CSV file of the rows named `name`: row k is the interval
// (lower[k], upper[k]] of counts[k] units, lower = upper an exact failure,
// upper infinite a unit still running at lower, lower 0 a failure before
// upper. One record per distribution, the screens' three.
std::vector<FitRecord> fitIntervals(std::span<const double> lower, std::span<const double> upper,
                                    std::span<const double> counts, const std::string& name,
                                    const FitOptions& options);

// The exact fit alone of a sample in memory (negative values suspended) at
// location 0: the fit `fitValues` records under "mle" for the same values
// and a location left empty, without the screens' analyses, which take ten
// times as long and can follow on demand. `distribution` is weibull, normal
// or lognormal. Nothing where only the whole analysis can say what becomes
// of the sample: more values than a file may hold, or no exact fit (no
// failure, no maximum), whose record words why.
std::optional<FitRecord> exactFitOfValues(std::span<const double> values, const std::string& distribution);

// fitValues for many samples in turn, in one call: sample k is
// values[ends[k - 1], ends[k]) (from 0 for the first), named names[k]
// ("values" where names is shorter). Throws DataError for bad options and
// for ends out of order.
std::vector<std::vector<FitRecord>> fitSamples(std::span<const double> values, std::span<const size_t> ends,
                                               std::span<const std::string> names,
                                               const FitOptions& options);

// Analyses data files (or CSV files) as `velmora analyze` does: a file that
// cannot be analysed gives records holding its error. Throws DataError for
// bad options.
std::vector<FitRecord> analyzePaths(const std::vector<std::string>& paths, const FitOptions& options,
                                    RecordForm form);

// The header line of --format=csv, with its line end.
std::string csvHeaderLine();

// The values of a data file (as the direct path reads it) or CSV file, in
// the file's order, negative for suspended units, each the double nearest
// the single-precision value read. Throws FileError when it cannot be read,
// DataError when its contents are refused.
std::vector<double> readData(const std::string& path);

// The plotter's page of the probability plot of a sample in memory as SVG
// text (one distribution: weibull, normal or lognormal). Throws DataError
// for bad options and when the analysis does not run to its end; FileError when the page cannot
// be drawn in a temporary folder.
std::string probabilityPageSvg(std::span<const double> values, const std::string& name,
                               const FitOptions& options);

}  // namespace velmora::python
