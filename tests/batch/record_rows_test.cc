// The CSV row, written straight from the walk of the record's fields, holds
// in every column what the record's JSON tree flattened holds under the
// column's dotted name (nothing where the tree has no such leaf): lists
// longer than their columns, the covariance without columns, texts that
// need quotes, every family and inspection data.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "batch/analyze_options.h"
#include "batch/file_analysis.h"
#include "report/csv_record.h"
#include "report/json_record.h"
#include "support/e2e.h"

namespace velmora {
namespace {

// The fields of one CSV line (quotes doubled inside quoted fields).
std::vector<std::string> splitCsvLine(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

struct RowCase {
  const char* name;
  const char* file;
  std::vector<std::string> options;
};

const RowCase kRowCases[] = {
    {"Weibull", "BEARINGS.DAT", {}},
    {"EveryFamilyWithLongLists",
     "BEARINGS.DAT",
     {"--dist=all", "--life=1,5,10,20,50,63.2,90", "--at=10,20,30,40,50,60,70", "--bounds=lr"}},
    {"SearchedLocation", "MIXED.DAT", {"--dist=lognormal", "--xo=search"}},
    {"NormalOneSided", "CENSORED.DAT", {"--dist=normal", "--sides=lower", "--confidence=90"}},
    {"InspectionData", "inspection.csv", {"--dist=all"}},
    {"AStoppedAnalysisWithItsNote", "tiny.csv", {}},
};

class RecordRows : public testing::TestWithParam<RowCase> {};

TEST_P(RecordRows, EveryColumnIsTheFlattenedTreeLeafOfItsName) {
  const RowCase& c = GetParam();
  e2e::Folder folder;
  for (const char* sample : {"BEARINGS.DAT", "MIXED.DAT", "CENSORED.DAT"}) folder.copySample(sample);
  folder.write("inspection.csv", "start,end,count\n0,100,41\n100,300,44\n300,500,24\n500,,32\n");
  folder.write("tiny.csv", "10,F\n");
  std::vector<std::string> args = {(folder.path() / c.file).string(), "--format=csv"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  AnalyzeOptions options;
  ASSERT_TRUE(parseAnalyzeOptions(args, options).ok());
  const SampleRecord file = analyzeFile(options.files[0], options.request);
  ASSERT_FALSE(file.analyses.empty());

  std::string header = csvHeader();
  header.pop_back();
  const std::vector<std::string> columns = splitCsvLine(header);
  for (const DistributionRecord& a : file.analyses) {
    std::string row = csvRecordRow(file, a);
    ASSERT_EQ(row.back(), '\n');
    row.pop_back();
    const std::vector<std::string> fields = splitCsvLine(row);
    ASSERT_EQ(fields.size(), columns.size());
    const std::map<std::string, std::string> leaves = jsonRecordTree(file, a).flattened();
    size_t filled = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
      const auto leaf = leaves.find(columns[i]);
      EXPECT_EQ(fields[i], leaf == leaves.end() ? "" : leaf->second) << columns[i];
      filled += !fields[i].empty();
    }
    EXPECT_GT(filled, 10u);
    std::string appended = "before,";
    appendCsvRecordRow(appended, file, a);
    EXPECT_EQ(appended, "before," + csvRecordRow(file, a));
  }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordRows, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
