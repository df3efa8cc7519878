#include "batch/grouped_analysis.h"

#include "analysis/interval_analysis.h"
#include "batch/group_input.h"
#include "input/sample_reader.h"
#include "model/analysis_vocabulary.h"

namespace velmora {
namespace {

SampleRecord failedRecord(const std::string& path, const AnalysisRequest& request, const Status& status) {
  return analyzeSample(path, std::nullopt, status, request);
}

// Exact failures and suspended units alone: the whole analysis, as for a
// file of values.
bool exactOrSuspended(const SampleGroup& g) {
  return stats::survivalDataProblem(g.observations) == nullptr;
}

SampleRecord groupRecord(const std::string& path, const SampleGroup& g, const AnalysisRequest& request) {
  // REQUIRES (the options see to it): not pre-ranked points.
  if (!exactOrSuspended(g))
    return analyzeIntervals(path, intervalData(g.observations, path, request), request);
  std::vector<double> written;
  std::vector<float> values = g.values;
  for (const stats::Observation& o : g.observations)
    written.insert(written.end(), static_cast<size_t>(o.weight),
                   o.upper == stats::kUnbounded ? -o.lower : o.lower);
  if (written.size() > static_cast<size_t>(kMaxReadItems)) {
    // More units than a file of values holds: inspection rows keep their
    // interval analysis, value rows are refused as such a file is.
    if (g.values.empty())
      return analyzeIntervals(path, intervalData(g.observations, path, request), request);
    return failedRecord(
        path, request,
        Status::badData(path + ": group " + g.label + " holds more than " + std::to_string(kMaxReadItems) +
                        " values, the most a sample holds"));
  }
  Status status;
  if (values.empty()) {
    // Interval rows that are exact or still running: each time as the single
    // a data file's item of its shortest digits reads as.
    for (double v : written) {
      const std::optional<float> single = shortestItemSingle(v);
      if (!single)
        return failedRecord(path, request,
                            Status::badData(path + ": a time beyond the range the analysis holds"));
      values.push_back(*single);
    }
  }
  std::optional<Sample> sample;
  try {
    sample = rankedValueSample(std::move(values), std::move(written), path, readingOptions(request));
  } catch (const BadData& bad) {
    status = Status::badData(badDataMessage(path, bad));
  }
  return analyzeSample(path, sample, status, request);
}

}  // namespace

std::vector<SampleRecord> analyzeGroups(const std::string& path, const FileOpener& open,
                                        const std::string& column, const AnalysisRequest& request) {
  Status status;
  const std::optional<std::vector<SampleGroup>> groups = readGroups(path, open, column, status);
  if (!groups) return {failedRecord(path, request, status)};
  if (status = groupsStatus(path, *groups); !status.ok()) return {failedRecord(path, request, status)};
  std::vector<SampleRecord> records;
  for (const SampleGroup& g : *groups) {
    records.push_back(groupRecord(path, g, request));
    records.back().group = g.label;
  }
  return records;
}

}  // namespace velmora
