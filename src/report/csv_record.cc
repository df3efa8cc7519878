#include "report/csv_record.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>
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

// The columns as a tree of their dotted names' parts ("graph", then
// "shape"; array entries by their number from 1), each leaf with its column.
struct ColumnNode {
  std::string key;
  int column = -1;
  std::vector<ColumnNode> children;
};

const ColumnNode& columnTree() {
  static const ColumnNode root = [] {
    ColumnNode tree;
    for (size_t i = 0; i < columns().size(); ++i) {
      ColumnNode* node = &tree;
      std::string_view rest = columns()[i];
      for (;;) {
        const size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        auto child = std::find_if(node->children.begin(), node->children.end(),
                                  [&](const ColumnNode& c) { return c.key == part; });
        if (child == node->children.end()) {
          node->children.push_back({std::string(part), -1, {}});
          child = node->children.end() - 1;
        }
        node = &*child;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
      }
      node->column = static_cast<int>(i);
    }
    return tree;
  }();
  return root;
}

// Puts each leaf of the record into its column by its dotted name
// ("graph.shape", "location_search.3.cc", arrays counted from 1); leaves
// without a column (the covariance) are left out. The names are followed
// down the column tree as the walk opens objects and arrays, never built as
// strings; the fields' texts go into one buffer.
class CsvSink : public RecordSink {
 public:
  CsvSink() : spans_(columns().size()) {
    text_.reserve(2048);
    path_.reserve(8);
    path_.push_back({&columnTree(), 0, false, 0});
  }

  void openObject(std::string_view key) override { open(key, false); }
  void openArray(std::string_view key) override { open(key, true); }
  void close() override { path_.pop_back(); }
  void null(std::string_view key) override { column(key); }
  void boolean(std::string_view key, bool v) override { put(key, v ? "true" : "false"); }
  void number(std::string_view key, double v, bool single) override {
    const int c = column(key);
    if (c < 0) return;
    const size_t start = text_.size();
    appendJsonNumber(text_, v, single);
    spans_[c] = {start, text_.size() - start};
  }
  void text(std::string_view key, std::string_view v) override { put(key, v); }

  // The row, each field in its column, appended to out with its line end.
  // `group`: the group's field, which follows the file's; empty for a
  // record of a whole file.
  void appendRow(std::string& out, const std::string& group) const {
    for (size_t i = 0; i < spans_.size(); ++i) {
      if (i) out += ',';
      out.append(text_, spans_[i].first, spans_[i].second);
      if (i == 0 && !group.empty()) appendCsvField(out += ',', group);
    }
    out += '\n';
  }

 private:
  struct Level {
    const ColumnNode* node;  // nullptr: nothing under it has a column
    size_t next;             // the child after the last one found
    bool array;
    int count;
  };

  // The node of the next member of the innermost level: looked for first
  // where the last one was found, as the walk goes in column order.
  const ColumnNode* member(std::string_view key) {
    Level& level = path_.back();
    ++level.count;
    if (level.node == nullptr) return nullptr;
    char number[16];
    if (level.array) {
      const auto written = std::to_chars(number, number + sizeof number, level.count);
      key = std::string_view(number, static_cast<size_t>(written.ptr - number));
    }
    const std::vector<ColumnNode>& children = level.node->children;
    for (size_t k = 0; k < children.size(); ++k) {
      const size_t i = (level.next + k) % children.size();
      if (children[i].key != key) continue;
      level.next = i + 1;
      return &children[i];
    }
    return nullptr;
  }
  int column(std::string_view key) {
    const ColumnNode* node = member(key);
    return node == nullptr ? -1 : node->column;
  }
  void put(std::string_view key, std::string_view text) {
    const int c = column(key);
    if (c < 0) return;
    const size_t start = text_.size();
    appendCsvField(text_, text);
    spans_[c] = {start, text_.size() - start};
  }
  void open(std::string_view key, bool array) { path_.push_back({member(key), 0, array, 0}); }

  std::vector<std::pair<size_t, size_t>> spans_;  // each column's field in text_
  std::string text_;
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

void appendCsvRecordRow(std::string& out, const SampleRecord& sample, const DistributionRecord& record) {
  CsvSink sink;
  writeRecordFields(sample, record, sink);
  sink.appendRow(out, sample.group);
}

std::string csvRecordRow(const SampleRecord& sample, const DistributionRecord& record) {
  std::string line;
  appendCsvRecordRow(line, sample, record);
  return line;
}

}  // namespace velmora
