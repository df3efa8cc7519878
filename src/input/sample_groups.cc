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
    if (added) groups.push_back({r.label, {}, {}});
    SampleGroup& group = groups[at->second];
    group.observations.push_back(r.observation);
    if (!sample.intervalLayout)
      group.values.insert(group.values.end(), static_cast<size_t>(r.observation.weight), r.value);
  }
  return groups;
}

}  // namespace velmora
