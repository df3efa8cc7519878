// The Python module's one door into the program: samples in memory and data
// files through the same loading, ranking, analyses and exact fit as
// `velmora analyze`, handed back as the command's records. The module sees
// the program's types only here and in the walk of a record's fields
// (report/record_fields.h), which it turns into dictionaries.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/sample_record.h"
#include "platform/status.h"
#include "report/record_fields.h"

namespace velmora::python {

// Data, options or files that cannot be analysed, with the command line's
// message and the kind of the trouble (the module raises OSError for a
// file that cannot be read or written, ValueError for the rest).
class AdapterError : public std::runtime_error {
 public:
  explicit AdapterError(const Status& status)
      : std::runtime_error(status.message()), kind_(status.kind()) {}
  StatusKind kind() const { return kind_; }

 private:
  StatusKind kind_;
};

// The keywords of the module's fits, checked by velmora.py for their
// ranges; the same request as the options of `velmora analyze` of the same
// names would make.
struct FitOptions {
  std::string distribution = "weibull";  // a row's option name (the table's) or all
  int confidence = 75;                   // 50..99
  int percentile = 5;                    // 1..99
  std::string xo;                        // empty (location 0), "search" or a number's text
  std::string bounds;                    // empty, fisher or lr
  std::string sides;                     // empty, two, lower or upper
  std::optional<double> shape;           // Weibull's shape fixed (Weibayes)
  std::vector<double> lives;             // percentages failed, each in (0, 100)
  std::vector<double> times;
  // The percentile bound's ranks searched so far, shared by the module's
  // calls (the ranks depend on the sample's size and the options alone).
  std::shared_ptr<const PercentileRankCache> percentileRanks;
};

// The exact maximum-likelihood fit of one distribution, in double.
struct ExactParameters {
  bool fitted = false;  // false: no fit (the record's mle.note says why)
  double xo = 0;
  // The parameters as the record reports them (mle.parameters), in the
  // order of the row's parameters; NaN for one the fit does not give.
  std::vector<double> parameters;
  double logLikelihood = 0;
  double aic = 0;
  double aicc = 0;
  bool converged = false;
};

// A row of the distribution table as the module names it.
struct DistributionInfo {
  std::string optionName;   // dist= ("gamma")
  std::string displayName;  // the record's "distribution" ("Gamma")
  std::vector<std::string> parameters;
  bool positiveSupport = false;  // times above a location xo
  bool screens = false;          // GRAPH, MAXLLHD, the percentile and the plots
};

// Every row of the table, in its order.
std::vector<DistributionInfo> distributionInfos();

// One file (or sample) and distribution.
struct FitRecord {
  std::string distribution;  // the row's display name ("Weibull", "Gamma")
  // The sample's record (shared by its distributions) and this one's place
  // in it; none for an exact fit alone.
  std::shared_ptr<const SampleRecord> sample;
  size_t index = 0;
  std::optional<Status> error;  // why the analysis did not run to its end
  ExactParameters mle;
};

// The record's fields, in record order, handed to `sink`. REQUIRES: a record
// with its sample.
void walkRecord(const FitRecord& record, RecordSink& sink);
// The record as --format=json writes it (without the line end) and as its
// row of --format=csv (with the line end).
std::string recordJson(const FitRecord& record);
std::string recordCsvRow(const FitRecord& record);

// Analyses a sample held in memory, negative values suspended, as a data
// file of these values (one per line, in their shortest exact digits) named
// `name` would be analysed: one record per distribution. Data the loading
// refuses give records holding its message (starting with name), as a file
// does. `known`: exactFitOfValues's fit of the same values, which the
// analysis takes instead of fitting again. Throws AdapterError for options
// the command line refuses.
std::vector<FitRecord> fitValues(std::span<const double> values, const std::string& name,
                                 const FitOptions& options, const KnownExactFit* known = nullptr);

// Analyses inspection data held in memory as `velmora analyze` analyses a
// start,end,count CSV file of the rows named `name`: row k is the interval
// (lower[k], upper[k]] of counts[k] units, lower = upper an exact failure,
// upper infinite a unit still running at lower, lower 0 a failure before
// upper. Rows the CSV reader would refuse give records holding its message
// for the row (row k + 2, after the header). One record per distribution.
std::vector<FitRecord> fitIntervals(std::span<const double> lower, std::span<const double> upper,
                                    std::span<const double> counts, const std::string& name,
                                    const FitOptions& options);

// The exact fit alone of a sample in memory (negative values suspended) at
// location 0: the fit `fitValues` records under "mle" for the same values
// and a location left empty, without the screens' analyses, which take ten
// times as long and can follow on demand. `distribution` is weibull, normal
// or lognormal (the families with screens). Nothing where only the whole
// analysis can say what becomes of the sample: more values than a file may
// hold, or no exact fit (no failure, no maximum), whose record words why. With a fit, `known` (when
// given) holds it for the whole analysis of the same values to take, with
// what it was made of when `keepInputs` (for a single sample).
std::optional<FitRecord> exactFitOfValues(std::span<const double> values, const std::string& distribution,
                                          KnownExactFit* known = nullptr, bool keepInputs = false);

// fitValues for many samples in turn, in one call: sample k is
// values[ends[k - 1], ends[k]) (from 0 for the first), named names[k]
// ("values" where names is shorter). known[k], where there is one and it is
// not null, is exactFitOfValues's fit of sample k, which its analysis takes
// instead of fitting again. `stop`, when given, is asked before each sample:
// true ends the call there, with the records of the samples before it (for
// an interrupt). Throws AdapterError for bad options and for ends out of
// order.
std::vector<std::vector<FitRecord>> fitSamples(std::span<const double> values, std::span<const size_t> ends,
                                               std::span<const std::string> names,
                                               const FitOptions& options,
                                               std::span<const KnownExactFit* const> known = {},
                                               const std::function<bool()>& stop = {});

// Analyses data files (or CSV files) as `velmora analyze` does: a file that
// cannot be analysed gives records holding its error. Throws AdapterError
// for bad options.
std::vector<FitRecord> analyzePaths(const std::vector<std::string>& paths, const FitOptions& options);

// The header line of --format=csv, with its line end.
std::string csvHeaderLine();

// The values of a data file (as the direct path reads it) or CSV file, in
// the file's order, negative for suspended units, each the double nearest
// the single-precision value read. Throws AdapterError: a file error when
// it cannot be read, bad data when its contents are refused.
std::vector<double> readData(const std::string& path);

// The plotter's page of the probability plot of a record's distribution as
// SVG text, drawn from the record as `velmora analyze --plots` draws it
// (inspection data through Turnbull's points). Throws AdapterError for a
// family without plots (no screens), when the analysis did not run to its
// end and when the page cannot be drawn. REQUIRES: a record with its sample.
std::string probabilityPageSvg(const FitRecord& record);

// The double a reader of a JSON record means by a single-precision value:
// the one of its shortest digits (17.88f gives 17.88, not 17.8799991607666).
double shortestDouble(float v);

}  // namespace velmora::python
