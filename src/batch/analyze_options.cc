/*
 * Turns the arguments of the analyze command into an AnalyzeOptions and holds the usage text.
 * parseArguments walks the list once, storing each option as it is read and stopping at the first
 * bad one. Checks of options against each other wait until the walk is over, so the order in which
 * they were typed does not matter to them. On failure the options keep whatever was stored before
 * the bad argument, so the returned status has to be looked at before they are used.
 */
#include "batch/analyze_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <set>

#include "platform/cp437.h"
#include "platform/number_format.h"

namespace velmora {
namespace {

// Characters of the options form's censor-value fields.
constexpr size_t kValueFieldWidth = 9;
// Longest location answer; the prompt's line holds no more.
constexpr size_t kLocationAnswerMax = 24;
// Upper limit of --jobs; the message for a refused value quotes it from here.
constexpr int kMaxJobs = 1024;
// The options that take a value.
const std::set<std::string> kValueOptions = {
    "dist", "confidence", "percentile", "extra", "censor-value", "right-censor", "right-censor-pct",
    "xo",   "format",     "plots",      "jobs",  "by",           "model"};

// The whole text must be the number: "12" gives 12, while "12x", " 5", "+5", an empty text and a
// number too large for long give nothing. A minus sign is accepted, so "-3" gives -3 and callers
// have to check the lower bound themselves.
std::optional<long> wholeNumber(const std::string& text) {
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A whole number in [low, high].
std::optional<long> wholeNumberIn(const std::string& text, long low, long high) {
  const std::optional<long> v = wholeNumber(text);
  if (!v || *v < low || *v > high) return std::nullopt;
  return v;
}

// A value the form's 9-character number fields could hold: a plain decimal
// number, not negative, that fits the field.
std::optional<float> fieldValue(const std::string& text) {
  // The tests run from left to right, so numericValue sees only text that passed the others. The
  // list of characters keeps out words such as inf and nan. "1234567.5" has 9 characters and fits;
  // "12345678.5" has 10 and is refused.
  if (text.empty() || text.size() > kValueFieldWidth || !isNumericReply(text) ||
      text.find_first_not_of("0123456789+-.eE") != std::string::npos || numericValue(text) < 0)
    return std::nullopt;
  // The result is read from a copy with a capital E, so 1e3 is read as 1E3.
  std::string field = text;
  std::replace(field.begin(), field.end(), 'e', 'E');
  return numericValue(field);
}

}  // namespace

namespace {

// What --model cannot go with: the failure modes are two Weibull fits by
// maximum likelihood, with Fisher-matrix bounds.
std::optional<std::string> failureModelProblem(const AnalyzeOptions& out) {
  // Needs out.failureModel to be set, since the next line dereferences it; parseArguments tests
  // that before the call. The first conflict found is the one reported.
  const AnalysisRequest& r = out.request;
  const std::string model = std::string("--model=") + failureModeModelName(*out.failureModel);
  // The list itself is compared, not whether --dist was typed, so an explicit --dist=weibull
  // passes.
  if (r.distributions != std::vector<FittedDistribution>{FittedDistribution::Weibull})
    return model + " fits Weibull modes: --dist cannot be given";
  if (r.choices.mode == AnalysisMode::PreRanked)
    return model + " takes observations, not --pre-ranked points";
  // --xo=0 stores a choice other than Empty, so it is refused here as well.
  if (r.location != LocationChoice::Empty) return model + " fits at location 0: --xo cannot be given";
  if (r.questions.fixedShape) return model + " cannot fix the shape (--shape)";
  if (!out.by.empty()) return model + " fits the file as one population: --by cannot be given";
  if (r.questions.method == stats::BoundMethod::LikelihoodRatio)
    return model + " bounds by the Fisher matrix only: --bounds=lr cannot be given";
  // No test of the extra count is needed: outside pre-ranked mode, which was refused above,
  // parseArguments has already made sure that --extra above 0 comes with a censor value above 0. A
  // value of 0 counts as not given.
  if (r.choices.censorValue > 0 || r.choices.rightCensor > 0 || r.choices.rightCensorPct > 0)
    return model +
           " takes the units as the file gives them: no --extra, --right-censor or --right-censor-pct";
  return std::nullopt;
}

// The message of the first bad argument; nothing when all were taken.
std::optional<std::string> parseArguments(const std::vector<std::string>& args, AnalyzeOptions& out) {
  // Set by a bare "--", after which every argument is a file, even one that starts with a dash.
  bool optionsEnded = false;
  // Follows the last --extra given, and --extra=0 counts as not given.
  bool extraGiven = false;
  for (size_t at = 0; at < args.size(); ++at) {
    std::string arg = args[at];
    // An empty argument and a lone "-" are also taken as file names here, not refused as options.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      out.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Help does not end the walk: a bad argument after it is still reported. Only the checks after
    // the loop are skipped.
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      continue;
    }
    if (arg == "--pre-ranked") {
      out.request.choices.mode = AnalysisMode::PreRanked;
      continue;
    }
    if (arg == "--force") {
      out.force = true;
      continue;
    }
    // Of the options with a single dash only -h is known, and it was handled above.
    if (!arg.starts_with("--")) return "unknown option " + arg;
    // "--name value" as well as "--name=value", as getopt programs take them.
    if (arg.find('=') == std::string::npos) {
      // Checked before the next argument is consumed, so an unknown name is reported as such and
      // does not swallow a file name.
      if (!kValueOptions.contains(arg.substr(2))) return "unknown option " + arg;
      if (at + 1 == args.size()) return arg + " needs a value";
      // Joining the two forms lets the code below read only one. The next argument is taken
      // whatever it looks like: --xo -5 becomes --xo=-5, and at moves on so that -5 is not read
      // again.
      arg += "=" + args[++at];
    }
    // The split is at the first equals sign, so later ones belong to the value: --plots=a=b names
    // the folder a=b.
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(2, eq - 2);
    const std::string value = arg.substr(eq + 1);
    // Builds the message for a refused value: --jobs=0 gives --jobs wants a whole number from 1 to
    // 1024, not "0".
    auto bad = [&](const std::string& wanted) {
      return "--" + name + " wants " + wanted + ", not \"" + value + "\"";
    };
    // The questions to the exact fit are tried first. No result means that the name is not one of
    // them and the chain below goes on; an empty text means the option was taken; any other text
    // is the error message.
    if (auto taken = takeMleQuestion(name, value, out.request.questions)) {
      if (!taken->empty()) return *taken;
      continue;
    }
    // Each --dist replaces the list, so the last one given counts. The value is lowercased first,
    // then tried as "all", as a name in the distribution table, and last as one of the form's
    // letters.
    if (name == "dist") {
      const std::string v = asciiLower(value);
      // The form's letters, and each row of the table by its name.
      static constexpr std::pair<const char*, FittedDistribution> kLetters[] = {
          {"w", FittedDistribution::Weibull},
          {"n", FittedDistribution::Normal},
          {"l", FittedDistribution::Lognormal},
          {"e", FittedDistribution::Exponential}};
      if (v == "all") {
        out.request.distributions = allFittedDistributions();
      } else if (const stats::DistributionEntry* row = stats::findDistribution(v)) {
        out.request.distributions = {row->id};
      } else {
        const auto letter = std::find_if(std::begin(kLetters), std::end(kLetters),
                                         [&](const auto& l) { return v == l.first; });
        if (letter == std::end(kLetters))
          return bad(
              "weibull, normal, lognormal, exponential, loglogistic, logistic, gumbel, gamma or all");
        out.request.distributions = {letter->second};
      }
    } else if (name == "confidence") {
      // Both ends are allowed: 50 and 99 pass, 49 and 100 do not.
      const auto v = wholeNumberIn(value, 50, 99);
      if (!v) return bad("a whole number from 50 to 99");
      out.request.choices.confidencePct = *v;
    } else if (name == "percentile") {
      const auto v = wholeNumberIn(value, 1, 99);
      if (!v) return bad("a whole number from 1 to 99");
      out.request.choices.percentile = *v;
    } else if (name == "extra") {
      const std::optional<long> v = wholeNumber(value);
      if (!v || *v < 0 || *v > 9999) return bad("a whole number from 0 to 9999");
      out.request.choices.extraCount = static_cast<float>(*v);
      // Kept apart from the stored count so that the check after the loop can compare it with the
      // censor value, in whichever order the two options came.
      extraGiven = *v > 0;
    } else if (name == "censor-value") {
      const auto v = fieldValue(value);
      if (!v) return bad("a number of at most 9 characters, not negative");
      out.request.choices.censorValue = *v;
    } else if (name == "right-censor") {
      const auto v = fieldValue(value);
      if (!v) return bad("a number of at most 9 characters, not negative");
      out.request.choices.rightCensor = *v;
    } else if (name == "right-censor-pct") {
      const std::optional<long> v = wholeNumber(value);
      // 0 is let through beside the range because it switches the option off; 1 to 9 are refused.
      if (!v || (*v != 0 && (*v < 10 || *v > 99))) return bad("a whole number from 10 to 99 (0 for none)");
      out.request.choices.rightCensorPct = static_cast<float>(*v);
    } else if (name == "xo") {
      const std::string v = asciiLower(value);
      // The word search is matched without regard to case. Anything else must be a number without
      // blanks, no longer than the prompt's line.
      if (v == "search") {
        out.request.location = LocationChoice::Search;
      } else if (!value.empty() && value.size() <= kLocationAnswerMax && isNumericReply(value) &&
                 value.find_first_of(" \t") == std::string::npos) {
        out.request.location = LocationChoice::Value;
        // The answer is stored as the text that was typed, not as a number.
        out.request.locationAnswer = value;
      } else {
        return bad("0, search or a number");
      }
    } else if (name == "format") {
      const std::optional<OutputFormat> format = outputFormatNamed(asciiLower(value));
      if (!format) return bad("text, json or csv");
      out.format = *format;
    } else if (name == "plots") {
      // An empty folder is refused because an empty plotsDir is how runAnalyzeCommand tells that
      // no plots are wanted.
      if (value.empty()) return bad("a folder");
      out.plotsDir = value;
    } else if (name == "model") {
      // Only the choice is stored here; failureModelProblem looks at the conflicts once all
      // arguments are known.
      const std::string v = asciiLower(value);
      if (v == "mixture") out.failureModel = FailureModeModel::Mixture;
      else if (v == "competing") out.failureModel = FailureModeModel::Competing;
      else return bad("mixture or competing");
    } else if (name == "jobs") {
      const std::optional<long> v = wholeNumber(value);
      // runAnalyzeCommand reads a count that is not above 0 as one job per core, so 0 is refused
      // here instead of quietly meaning that.
      if (!v || *v < 1 || *v > kMaxJobs) return bad("a whole number from 1 to " + std::to_string(kMaxJobs));
      out.jobs = static_cast<int>(*v);
    } else if (name == "by") {
      // An empty by stands for no grouping, so an empty name cannot be accepted as a column.
      if (value.empty()) return bad("a column name");
      out.by = asciiLower(value);
    } else {
      // Reached by an unknown name with a value, and also by a flag given one: --force=yes ends
      // here, because the flags are matched above only as whole words.
      return "unknown option " + arg;
    }
  }
  // Leaving here lets --help work without a data file and with options that would not go together.
  if (out.help) return std::nullopt;
  if (out.files.empty()) return "no data file given";
  // Outside pre-ranked mode the two must be given together: --extra=5 alone is refused, and so is
  // --censor-value=100 with --extra=0, while both at 0 pass.
  const bool censorGiven = out.request.choices.censorValue > 0;
  // In pre-ranked mode the form's count field is the plots' fitted-line flag.
  if (out.request.choices.mode != AnalysisMode::PreRanked && extraGiven != censorGiven)
    return extraGiven ? "--extra needs --censor-value above 0" : "--censor-value needs --extra";
  if (!out.by.empty() && out.request.choices.mode == AnalysisMode::PreRanked)
    return "--by groups the observations of a CSV file, which --pre-ranked points are not";
  // The general check of the request comes before the one for --model, so its message wins when
  // both would object.
  if (std::string problem = requestProblem(out.request); !problem.empty()) return problem;
  if (out.failureModel) return failureModelProblem(out);
  return std::nullopt;
}

}  // namespace

// The match is exact and in lower case; parseArguments lowercases the word before it asks, and any
// other caller has to do the same.
std::optional<OutputFormat> outputFormatNamed(const std::string& word) {
  if (word == "text") return OutputFormat::Text;
  if (word == "json") return OutputFormat::Json;
  if (word == "csv") return OutputFormat::Csv;
  return std::nullopt;
}

// An ok status does not promise that there are files: with help set the list may be empty, so the
// caller has to handle help before it runs anything.
Status parseAnalyzeOptions(const std::vector<std::string>& args, AnalyzeOptions& out) {
  if (std::optional<std::string> problem = parseArguments(args, out)) return Status::badOptions(*problem);
  return {};
}

// The ranges, defaults and option names in this text are typed by hand. A limit changed in
// parseArguments, such as 50 to 99 for --confidence, has to be changed here too.
std::string analyzeUsageText() {
  return "Usage: velmora analyze FILE... [OPTIONS]\n"
         "Analyses each data file without the terminal and prints its results.\n"
         "FILE is a data file (values, suspended units negative), read as the file\n"
         "menu's number plus 100 reads it, at most 8000 values; a file ending in .csv\n"
         "holds one observation per row: value, state (F or S), optional count; or,\n"
         "under a header start,end,count, inspection data: start = end an exact\n"
         "failure, end empty a unit still running at start, start empty or 0 a\n"
         "failure before end, else a failure in (start, end] (exact fits only).\n"
         "\n"
         "  --dist=D                 weibull (default), normal, lognormal, exponential\n"
         "                           (also W, N, L, E), loglogistic, logistic, gumbel\n"
         "                           (the smallest extreme value, for strength), gamma,\n"
         "                           or all; all but the first three have the exact fit\n"
         "                           only (the screens know the first three)\n"
         "  --confidence=50..99      confidence of the percentile's lower bound and of\n"
         "                           the exact fit's bounds, default 75\n"
         "  --percentile=1..99       percentile to estimate, default 5\n"
         "  --extra=N --censor-value=V  N units not in the file, suspended at V\n"
         "  --right-censor=V         observations above V count as suspended at V\n"
         "  --right-censor-pct=P     the test stopped at the P-th percentile (10..99, 0\n"
         "                           for none): the first failure ranked past P % and\n"
         "                           every unit after it count as suspended at the\n"
         "                           failure before it, and the fits use that sample\n"
         "  --xo=0|search|VALUE      location of the families of times (all but Normal,\n"
         "                           Logistic and Gumbel): the answer at the location\n"
         "                           prompt; search (Weibull, Lognormal, Exponential)\n"
         "                           takes the suggested one (Exponential: the first\n"
         "                           failure less theta/n) and counts it as a\n"
         "                           parameter; default an empty answer (0)\n"
         "  --pre-ranked             files of ranked points x,F (AutoPrint X); the plots\n"
         "                           draw the fitted line only with --extra above 0\n"
         "  --format=text|json|csv   the result screens' lines (default), JSON Lines, or\n"
         "                           CSV with a header row. Each adds the exact\n"
         "                           maximum-likelihood fit: in text the block after\n"
         "                           each screen and, with several distributions, a\n"
         "                           table by AICc (a searched location a row of its\n"
         "                           own); mle in JSON and CSV. The screens' MAXLLHD\n"
         "                           stops once the shape moves by less than 0.005 a\n"
         "                           pass and can be 1-3 % off in scale even on\n"
         "                           complete data: use the exact fit where that matters\n"
         "  --bounds=fisher|lr       how the exact fit's bounds are taken (always there,\n"
         "                           at --confidence; from the exact fit, not MAXLLHD):\n"
         "                           fisher (default) Wald limits from the observed\n"
         "                           information, quick and good for large samples; lr\n"
         "                           likelihood ratio, better for small samples and\n"
         "                           heavy censoring, at many times the cost\n"
         "  --sides=two|lower|upper  two-sided bounds (default) or one bound\n"
         "  --life=P[,P...]          the time by which P % fail, with its bounds (B10: 10)\n"
         "  --at=T[,T...]            R(T) and F(T) with the bounds of R\n"
         "  --shape=B                Weibull only: the shape fixed at B (Weibayes)\n"
         "  --model=mixture|competing  failure modes instead of one distribution: a\n"
         "                           mixture of two Weibull modes (S = p S1 + (1-p) S2),\n"
         "                           or competing risks (S = S1 S2): each mode of a\n"
         "                           mode column fitted apart (value,state,mode or\n"
         "                           start,end,count,mode; empty for suspensions), or\n"
         "                           two Weibull hazards that add without one\n"
         "  --plots=DIR              write the graph screens (PNG) and plotter pages\n"
         "  --force                  let --plots replace files already in DIR\n"
         "  --jobs=N                 files analysed at once, default one per core\n"
         "  --by=COLUMN              each group of a CSV file with a header\n"
         "                           value,state[,count],COLUMN or start,end[,count],COLUMN\n"
         "                           analysed alone: a record per group, its field group;\n"
         "                           with --plots also STEM-DIST-groups.svg, the groups\n"
         "                           on one probability plot\n"
         "  --help                   this text\n"
         "\n"
         "Results come in the order of the files. Exit status: 0 every file analysed,\n"
         "1 some were not (their errors on standard error), 2 a bad command line,\n"
         "128 + the signal when SIGINT, SIGTERM or SIGHUP stopped a run with --plots.\n";
}

}  // namespace velmora
