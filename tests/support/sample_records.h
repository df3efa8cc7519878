// Records of samples held in memory, ranked as a data file's are and
// analysed by the engine, for the tests of what reads records.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/sample_record.h"
#include "ranking/ranking.h"

namespace velmora::test_records {

// The 23 ball-bearing lifetimes of Lieblein and Zelen (1956), as
// samples/BEARINGS.DAT.
inline const std::vector<double> kBearings = {17.88, 28.92, 33.00,  41.52,  42.12,  45.60,  48.48, 51.84,
                                              51.96, 54.12, 55.56,  67.80,  68.64,  68.64,  68.88, 84.12,
                                              93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40};

// The record of `values` (negative: suspended) named `path`.
inline SampleRecord recordOf(const std::vector<double>& values, const AnalysisRequest& request,
                             const std::string& path = "BEARINGS.DAT") {
  Sample s;
  for (double v : values) s.dataValues.push_back(static_cast<float>(v));
  s.writtenValues = values;
  s.sampleSize = static_cast<float>(values.size());
  s.pointValues.assign(values.size(), 0.0f);
  s.pointRanks.assign(values.size(), 0.0f);
  s.plotX.assign(std::max<size_t>(values.size(), 100), 0.0f);
  s.plotY = s.plotX;
  rankSample(s, 0, 1);
  return analyzeSample(path, s, Status(), request);
}

}  // namespace velmora::test_records
