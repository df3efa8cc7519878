#include "input/sample_groups.h"

namespace velmora {

std::vector<SampleGroup> sampleGroups(const LabelledSample& sample, const std::string& fileName,
                                      std::string_view column, Status& status) {
  GroupGatherer groups;
  for (const LabelledRow& r : sample.rows) {
    if (r.label.empty()) {
      status = Status::badData(fileName + " row " + std::to_string(r.row) + ": no " + std::string(column) +
                               " given");
      return {};
    }
    SampleGroup& group = groups.groupOf(r.label);
    group.observations.push_back(r.observation);
    if (!sample.intervalLayout)
      group.values.insert(group.values.end(), static_cast<size_t>(r.observation.weight), r.value);
  }
  return groups.take();
}

}  // namespace velmora
