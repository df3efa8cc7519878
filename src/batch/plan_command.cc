#include "batch/plan_command.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "model/exit_status.h"
#include "stats/weibayes.h"

namespace velmora {
namespace {

std::optional<double> number(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The shortest text that reads back as the value.
std::string shortest(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A positive number given by its log10, in three digits, or as a power of
// ten where the number itself is beyond a double.
std::string magnitude(double log10) {
  char buffer[40];
  if (std::abs(log10) < 300) std::snprintf(buffer, sizeof buffer, "%.3g", std::pow(10.0, log10));
  else std::snprintf(buffer, sizeof buffer, "10^%.1f", log10);
  return buffer;
}

struct PlanOptions {
  std::optional<double> reliability, confidence, shape;
  double lifetimes = 1;
  bool help = false;
};

// Empty when the arguments are a plan; else the message.
std::string parse(const std::vector<std::string>& args, PlanOptions& o) {
  for (size_t at = 0; at < args.size(); ++at) {
    std::string arg = args[at];
    if (arg == "-h" || arg == "--help") {
      o.help = true;
      continue;
    }
    // "--name value" as well as "--name=value".
    if (arg.starts_with("--") && arg.find('=') == std::string::npos && at + 1 < args.size())
      arg += "=" + args[++at];
    const size_t equals = arg.find('=');
    if (arg.rfind("--", 0) != 0 || equals == std::string::npos) return "unexpected argument '" + arg + "'";
    const std::string name = arg.substr(2, equals - 2);
    const std::optional<double> value = number(arg.substr(equals + 1));
    if (name != "reliability" && name != "confidence" && name != "shape" && name != "lifetimes")
      return "unknown option '" + arg + "'";
    if (!value) return "--" + name + " needs a number, not '" + arg.substr(equals + 1) + "'";
    if (name == "reliability") o.reliability = value;
    if (name == "confidence") o.confidence = value;
    if (name == "shape") o.shape = value;
    if (name == "lifetimes") o.lifetimes = *value;
  }
  if (o.help) return "";
  if (!o.reliability || !o.confidence || !o.shape)
    return "--reliability, --confidence and --shape are needed";
  if (!(*o.reliability > 0 && *o.reliability < 1)) return "--reliability must lie between 0 and 1 (0.999)";
  if (*o.confidence > 0 && *o.confidence < 1)
    return "--confidence is a percentage: 95 for 95 %, not " + shortest(*o.confidence);
  if (!(*o.confidence >= 1 && *o.confidence < 100))
    return "--confidence must be a percentage from 1 to below 100";
  if (!(*o.shape > 0)) return "--shape: a fixed shape must be above 0";
  if (!(o.lifetimes > 0)) return "--lifetimes must be above 0";
  return "";
}

}  // namespace

std::string planUsageText() {
  return "Usage: velmora plan --reliability=R --confidence=C --shape=B [--lifetimes=M]\n"
         "Prints the number of units that must each run M lifetimes (default 1)\n"
         "without a failure to show the reliability R (a fraction, 0.999) at the\n"
         "confidence C (a percentage, 95) for a Weibull life of shape B: at least\n"
         "one unit; a count too large to hold is refused.\n";
}

int runPlanCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PlanOptions o;
  const std::string problem = parse(args, o);
  if (!problem.empty()) {
    err << "velmora plan: " << problem << "\nTry 'velmora plan --help'\n";
    return kExitUsage;
  }
  if (o.help) {
    out << planUsageText();
    return kExitDone;
  }
  const stats::ZeroFailurePlan plan =
      stats::zeroFailureTestPlan(*o.reliability, *o.confidence / 100, *o.shape, o.lifetimes);
  const std::string lifetimes = shortest(o.lifetimes) + (o.lifetimes == 1 ? " lifetime" : " lifetimes");
  if (plan.tooMany) {
    // As a bad command line: no plan can be printed for these options.
    err << "velmora plan: too many units to count: about " << magnitude(plan.log10Units)
        << " would each have to run " << lifetimes << " (more than " << std::numeric_limits<int64_t>::max()
        << "); run each unit longer\n";
    return kExitUsage;
  }
  out << plan.units << (plan.units == 1 ? " unit must run " : " units must each run ") << lifetimes
      << " without a failure to show R = " << shortest(*o.reliability) << " at " << shortest(*o.confidence)
      << " % confidence (Weibull shape " << shortest(*o.shape) << ")\n";
  // One unit is the least a test can run; say how much less would do.
  if (plan.belowOne)
    out << "(the count before rounding up is about " << magnitude(plan.log10Units) << ", below one unit)\n";
  return kExitDone;
}

}  // namespace velmora
