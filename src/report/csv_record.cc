#include "report/csv_record.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/location_search.h"
#include "report/json_value.h"
#include "report/record_fields.h"

namespace velmora {
namespace {

// Entries of the life and reliability lists that have columns of their own.
constexpr int kCsvListEntries = 5;

// The exact fit's parameters of every distribution with their bounds, the
// bounds settings, the first entries of the life and reliability lists and
// the fit statistics (the covariance stays in JSON).
void addExactFitColumns(std::vector<std::string>& c) {
  for (const char* p : {"shape", "scale", "xmean", "sigx", "lnMean", "lnSigma", "mean", "mu", "sigma"})
    for (const char* f : {"estimate", "se", "lower", "upper"})
      c.push_back(std::string("mle.parameters.") + p + "." + f);
  for (const char* f : {"method", "confidence", "sides"}) c.push_back(std::string("mle.bounds.") + f);
  for (int k = 1; k <= kCsvListEntries; ++k)
    for (const char* f : {"p", "estimate", "lower", "upper"})
      c.push_back("mle.life." + std::to_string(k) + "." + f);
  for (int k = 1; k <= kCsvListEntries; ++k)
    for (const char* f : {"t", "R", "F", "lower", "upper"})
      c.push_back("mle.reliability." + std::to_string(k) + "." + f);
  for (const char* f : {"aicc", "bic", "andersonDarling"}) c.push_back(std::string("mle.fit.") + f);
}

// Every column a record can have, in record order.
const std::vector<std::string>& columns() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> c = {"file",
                                  "distribution",
                                  "options.confidence",
                                  "options.percentile",
                                  "options.extra",
                                  "options.censor_value",
                                  "options.right_censor",
                                  "options.right_censor_pct",
                                  "options.xo",
                                  "options.pre_ranked",
                                  "counts.observed",
                                  "counts.failed",
                                  "counts.suspended"};
    for (int k = 1; k <= kLocationSteps; ++k) {
      c.push_back("location_search." + std::to_string(k) + ".xo");
      c.push_back("location_search." + std::to_string(k) + ".cc");
    }
    c.push_back("xo");
    for (const char* fit : {"graph", "maxllhd", "mle"}) {
      const std::string f = fit;
      for (const char* p : {"xo", "shape", "scale", "lnMean", "lnSigma", "xmean", "sigx", "covx"})
        c.push_back(f + "." + p);
      if (f == "graph") c.push_back("graph.cc");
      if (f == "maxllhd") {
        for (const char* p : {"meanFraction", "status", "passes", "stoppingRuleMet"})
          c.push_back(f + "." + p);
      }
      if (f == "mle") {
        for (const char* p : {"logLikelihood", "aic", "iterations", "converged"}) c.push_back(f + "." + p);
      }
      c.push_back(f + ".note");
      if (f == "mle") addExactFitColumns(c);
      if (f == "maxllhd") {
        for (const char* p : {"p", "confidence", "estimate", "bound", "note"})
          c.push_back(std::string("percentile.") + p);
      }
    }
    // Turnbull's estimate of inspection data: its number of steps and the
    // first steps (all of them in JSON).
    for (const char* p : {"nonparametric.steps", "nonparametric.converged"}) c.push_back(p);
    for (int k = 1; k <= kCsvListEntries; ++k)
      for (const char* p : {"left", "right", "F"})
        c.push_back("nonparametric.estimate." + std::to_string(k) + "." + p);
    for (const char* p : {"method.graph", "method.maxllhd", "version", "note", "error"}) c.push_back(p);
    return c;
  }();
  return all;
}

// Puts each leaf of the record into its column by its dotted name
// ("graph.shape", "location_search.3.cc", arrays counted from 1); leaves
// without a column (the covariance) are left out.
class CsvSink : public RecordSink {
 public:
  explicit CsvSink(std::vector<std::string>& fields) : fields_(fields) { path_.push_back({"", false, 0}); }

  void openObject(std::string_view key) override { open(key, false); }
  void openArray(std::string_view key) override { open(key, true); }
  void close() override { path_.pop_back(); }
  void null(std::string_view key) override { name(key); }
  void boolean(std::string_view key, bool v) override { put(key, v ? "true" : "false"); }
  void number(std::string_view key, double v, bool single) override {
    std::string text;
    appendJsonNumber(text, v, single);
    put(key, text);
  }
  void text(std::string_view key, std::string_view v) override { put(key, v); }

 private:
  struct Level {
    std::string prefix;  // with its trailing dot, empty at the top
    bool array;
    int count;
  };
  std::string name(std::string_view key) {
    Level& level = path_.back();
    ++level.count;
    return level.prefix + (level.array ? std::to_string(level.count) : std::string(key));
  }
  void put(std::string_view key, std::string_view text) {
    const auto it = index().find(name(key));
    if (it != index().end()) fields_[it->second] = csvField(std::string(text));
  }
  void open(std::string_view key, bool array) {
    std::string prefix = name(key) + ".";
    path_.push_back({std::move(prefix), array, 0});
  }
  static const std::unordered_map<std::string, size_t>& index() {
    static const std::unordered_map<std::string, size_t> byName = [] {
      std::unordered_map<std::string, size_t> m;
      for (size_t i = 0; i < columns().size(); ++i) m.emplace(columns()[i], i);
      return m;
    }();
    return byName;
  }

  std::vector<std::string>& fields_;
  std::vector<Level> path_;
};

}  // namespace

std::string csvHeader(bool grouped) {
  std::string line;
  for (const std::string& c : columns()) {
    line += (line.empty() ? "" : ",") + csvField(c);
    if (grouped && c == "file") line += ",group";
  }
  return line + "\n";
}

std::string csvRecordRow(const SampleRecord& sample, const DistributionRecord& record) {
  std::vector<std::string> fields(columns().size());
  CsvSink sink(fields);
  writeRecordFields(sample, record, sink);
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ',';
    line += fields[i];
    // The group's column follows the file's.
    if (i == 0 && !sample.group.empty()) line += "," + csvField(sample.group);
  }
  return line + "\n";
}

}  // namespace velmora
