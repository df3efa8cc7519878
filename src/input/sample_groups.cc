#include "input/sample_groups.h"

#include <map>

namespace velmora {

std::vector<SampleGroup> sampleGroups(const LabelledSample& sample, const std::string& fileName,
                                      std::string_view column, Status& status) {
  std::vector<SampleGroup> groups;
  std::map<std::string, size_t> index;
  for (const LabelledRow& r : sample.rows) {
    if (r.label.empty()) {
      status = Status::badData(fileName + " row " + std::to_string(r.row) + ": no " + std::string(column) +
                               " given");
      return {};
    }
    const auto [at, added] = index.emplace(r.label, groups.size());
    if (added) groups.push_back({r.label, {}});
    groups[at->second].observations.push_back(r.observation);
  }
  return groups;
}

}  // namespace velmora
