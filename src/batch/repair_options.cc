#include "batch/repair_options.h"

#include <charconv>
#include <cmath>

#include "batch/command_words.h"
#include "model/exit_status.h"
#include "platform/cp437.h"

namespace velmora {
namespace {

// The confidence of the bounds: the same range as `velmora analyze` takes.
constexpr long kLowestConfidence = 50, kHighestConfidence = 99;

const std::set<std::string> kCommonValues = {"format", "confidence", "plots"};

}  // namespace

int repairCommandFailed(const std::string& command, std::ostream& err, const Status& status) {
  err << "velmora " << command << ": " << status.message() << "\n";
  if (status.kind() != StatusKind::kBadOptions) return kExitFailure;
  err << "Try 'velmora " << command << " --help'\n";
  return kExitUsage;
}

Status positiveOption(const std::string& name, const std::string& text, double& out) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      !(value > 0))
    return Status::badOptions("--" + name + " wants a number above 0, not \"" + text + "\"");
  out = value;
  return {};
}

Status parseRepairOptions(const std::vector<std::string>& args, const std::set<std::string>& own,
                          RepairOptions& out) {
  std::set<std::string> valued = own;
  valued.insert(kCommonValues.begin(), kCommonValues.end());
  CommandWords words;
  if (std::optional<std::string> problem = splitCommandWords(args, {"force"}, valued, words))
    return Status::badOptions(*problem);
  out.help = words.help;
  const std::vector<std::string>& files = words.files;
  for (const auto& option : words.options) {
    // Named references, not a structured binding: the lambda below takes
    // them, which clang before 16 refuses for bindings.
    const std::string& name = option.first;
    const std::string& value = option.second;
    auto bad = [&](const std::string& wanted) {
      return Status::badOptions("--" + name + " wants " + wanted + ", not \"" + value + "\"");
    };
    if (name == "force") {
      out.force = true;
    } else if (name == "format") {
      const std::optional<OutputFormat> format = outputFormatNamed(asciiLower(value));
      if (!format) return bad("text, json or csv");
      out.format = *format;
    } else if (name == "confidence") {
      long v = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
          v < kLowestConfidence || v > kHighestConfidence)
        return bad("a whole number from " + std::to_string(kLowestConfidence) + " to " +
                   std::to_string(kHighestConfidence));
      out.confidencePct = static_cast<int>(v);
    } else if (name == "plots") {
      if (value.empty()) return bad("a folder");
      out.plotsDir = value;
    } else if (own.contains(name)) {
      out.values[name] = value;
    }
  }
  if (out.help) return {};
  if (files.empty()) return Status::badOptions("no data file given");
  if (files.size() > 1)
    return Status::badOptions("one data file at a time, not " + std::to_string(files.size()));
  out.file = files.front();
  return {};
}

}  // namespace velmora
