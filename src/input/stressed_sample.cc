#include "input/stressed_sample.h"

#include <algorithm>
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
    // A semicolon-separated file writes a decimal comma, as in its values.
    std::string text = r.label;
    if (text.find('.') == std::string::npos && std::count(text.begin(), text.end(), ',') == 1)
      std::replace(text.begin(), text.end(), ',', '.');
    double stress = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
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
