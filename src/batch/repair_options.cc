#include "batch/repair_options.h"

#include <charconv>
#include <cmath>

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
  bool optionsEnded = false;
  std::vector<std::string> files;
  for (size_t at = 0; at < args.size(); ++at) {
    std::string arg = args[at];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      continue;
    }
    if (arg == "--force") {
      out.force = true;
      continue;
    }
    if (!arg.starts_with("--")) return Status::badOptions("unknown option " + arg);
    if (arg.find('=') == std::string::npos) {
      const std::string bare = arg.substr(2);
      if (!kCommonValues.contains(bare) && !own.contains(bare))
        return Status::badOptions("unknown option " + arg);
      if (at + 1 == args.size()) return Status::badOptions(arg + " needs a value");
      arg += "=" + args[++at];
    }
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(2, eq - 2);
    const std::string value = arg.substr(eq + 1);
    auto bad = [&](const std::string& wanted) {
      return Status::badOptions("--" + name + " wants " + wanted + ", not \"" + value + "\"");
    };
    if (name == "format") {
      const std::string v = asciiLower(value);
      if (v == "text") out.format = OutputFormat::Text;
      else if (v == "json") out.format = OutputFormat::Json;
      else if (v == "csv") out.format = OutputFormat::Csv;
      else return bad("text, json or csv");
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
    } else {
      return Status::badOptions("unknown option " + arg);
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
