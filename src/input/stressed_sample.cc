#include "input/stressed_sample.h"

#include <charconv>
#include <cmath>

#include "input/labelled_csv.h"

namespace velmora {
namespace {

StressedSample fromLabelled(const LabelledSample& labelled, const std::string& fileName) {
  StressedSample out;
  out.status = labelled.status;
  if (!out.status.ok()) return out;
  out.units.reserve(labelled.rows.size());
  for (const LabelledRow& r : labelled.rows) {
    double stress = 0;
    const char* begin = r.label.data();
    const char* end = begin + r.label.size();
    const auto [stop, ec] = std::from_chars(begin, end, stress);
    if (r.label.empty() || ec != std::errc() || stop != end || !std::isfinite(stress)) {
      out.status = Status::badData(fileName + " row " + std::to_string(r.row) + ": the stress \"" +
                                   r.label + "\" is not a number");
      out.units.clear();
      return out;
    }
    out.units.push_back({r.observation, stress});
  }
  return out;
}

}  // namespace

StressedSample readStressedCsv(std::string_view text, const std::string& fileName) {
  return fromLabelled(readLabelledCsv(text, fileName, "stress"), fileName);
}

StressedSample readStressedCsv(InputFile& file, const std::string& fileName) {
  return fromLabelled(readLabelledCsv(file, fileName, "stress"), fileName);
}

}  // namespace velmora
