/*
 * Turns the words after the survival or compare command into GroupOptions and holds the two usage
 * texts. One parser serves both commands: the command chooses which option names are accepted,
 * then each value is checked and stored, and the requirements on files and grouping column come
 * last. The first problem found stops the parse and becomes a bad-options status.
 */
#include "batch/group_options.h"

#include <charconv>
#include <optional>
#include <set>

#include "batch/command_words.h"
#include "platform/cp437.h"

namespace velmora {
namespace {

// Gives the message of the first problem, or nothing when the line is good. Options already
// handled stay in out after a failure, so its contents count only on success.
std::optional<std::string> parse(GroupCommand command, const std::vector<std::string>& args,
                                 GroupOptions& out) {
  const bool survival = command == GroupCommand::Survival;
  // The sets handed to the splitter differ by command: plots and force belong to compare, method
  // and bounds to survival. The loop below has no final else, so a name added here without a
  // branch there would be accepted and ignored.
  const std::set<std::string> valueOptions =
      survival ? std::set<std::string>{"method", "bounds", "confidence", "by", "format"}
               : std::set<std::string>{"dist", "confidence", "by", "format", "plots"};
  CommandWords words;
  if (std::optional<std::string> problem = splitCommandWords(
          args, survival ? std::set<std::string>{} : std::set<std::string>{"force"}, valueOptions, words))
    return problem;
  out.files = words.files;
  out.help = words.help;
  for (const auto& option : words.options) {
    // Named references, not a structured binding: the lambda below takes
    // them, which clang before 16 refuses for bindings.
    const std::string& name = option.first;
    const std::string& value = option.second;
    // Keywords are compared in lower case, so --format=JSON works. Messages and the plots folder
    // use the value as typed, since folder names can be case-sensitive.
    const std::string v = asciiLower(value);
    // For --confidence=49 this builds: --confidence wants a whole number from 50 to 99, not "49".
    auto bad = [&](const std::string& wanted) {
      return "--" + name + " wants " + wanted + ", not \"" + value + "\"";
    };
    if (name == "force") {
      out.force = true;
    } else if (name == "method") {
      if (v == "kaplan-meier") out.survival.method = stats::SurvivalMethod::KaplanMeier;
      else if (v == "nelson-aalen") out.survival.method = stats::SurvivalMethod::NelsonAalen;
      else return bad("kaplan-meier or nelson-aalen");
    } else if (name == "bounds") {
      if (v == "plain") out.survival.bounds = stats::SurvivalBounds::Plain;
      else if (v == "log") out.survival.bounds = stats::SurvivalBounds::Log;
      else if (v == "loglog" || v == "log-log") out.survival.bounds = stats::SurvivalBounds::LogLog;
      else return bad("plain, log or loglog");
    } else if (name == "confidence") {
      int pct = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), pct);
      // The number must use up the whole value: 95 passes, while 95% stops at the percent sign and
      // 95.5 at the point, and both are refused. So are +95, since from_chars takes no plus sign,
      // and 49 or 100, which are out of range.
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() || pct < 50 || pct > 99)
        return bad("a whole number from 50 to 99");
      // Stored in both requests, so this branch need not know which command is running.
      out.survival.confidencePct = pct;
      out.compare.confidencePct = pct;
    } else if (name == "by") {
      if (v.empty()) return bad("a column name");
      // Kept in lower case: --by=Batch is stored as batch, and messages built from it show that
      // form.
      out.by = v;
    } else if (name == "format") {
      if (v == "text") out.json = false;
      else if (v == "json") out.json = true;
      else return bad("text or json");
    } else if (name == "dist") {
      const stats::DistributionEntry* row = stats::findDistribution(v);
      if (!row)
        return bad("weibull, normal, lognormal, exponential, loglogistic, logistic, gumbel or gamma");
      out.compare.distribution = row->id;
    } else if (name == "plots") {
      // An empty plotsDir means no plots, so an empty value is refused here instead of silently
      // turning them off.
      if (value.empty()) return bad("a folder");
      out.plotsDir = value;
    }
  }
  // Help is tested after the options but before the requirements: --help alone passes without a
  // file, yet --help with --format=xml still reports the bad format.
  if (out.help) return std::nullopt;
  if (out.files.empty()) return "no data file given";
  // Survival without a column makes one table per file, but a comparison has nothing to compare
  // without groups.
  if (!survival && out.by.empty()) return "--by=COLUMN is needed: the column that names each row's group";
  return std::nullopt;
}

}  // namespace

// Wraps the parser's message as a bad-options status; a good line, or one asking for help, gives
// an ok status.
Status parseGroupOptions(GroupCommand command, const std::vector<std::string>& args, GroupOptions& out) {
  if (std::optional<std::string> problem = parse(command, args, out)) return Status::badOptions(*problem);
  return {};
}

// The defaults named in this text are not set by the parser, which leaves a field alone when its
// option is absent. They come from the initial values of the request structs and GroupOptions, so
// change both together.
std::string survivalUsageText() {
  return "Usage: velmora survival FILE... [OPTIONS]\n"
         "Prints the nonparametric estimate of R(t) of each file: a data file or a CSV\n"
         "file of value,state[,count] rows (exact failures and suspended units) or of\n"
         "start,end[,count] inspection intervals, which give Turnbull's estimate.\n"
         "\n"
         "  --method=kaplan-meier|nelson-aalen  the product limit (default) or\n"
         "                           R = exp(-H), H = sum d/r, Var H = sum d/r^2\n"
         "  --bounds=plain|log|loglog  the scale of the pointwise bounds, from\n"
         "                           Greenwood's variance (Kaplan-Meier): plain R +- z se\n"
         "                           clipped to [0, 1], log exp(ln R +- z se), loglog\n"
         "                           (default) R^exp(+-z se / ln R)\n"
         "  --confidence=50..99      two-sided confidence of the bounds, default 95\n"
         "  --by=COLUMN              a table per group of a CSV file with a header\n"
         "                           value,state[,count],COLUMN or start,end[,count],COLUMN\n"
         "  --format=text|json       the tables (default) or JSON Lines, a record per\n"
         "                           file or group: method, bounds, confidence, rows of\n"
         "                           t, atRisk, failed, censored, R, lower, upper (and H)\n"
         "  --help                   this text\n"
         "\n"
         "Exit status: 0 every table made, 1 some were not, 2 a bad command line.\n";
}

// The parser enforces only the file and --by=COLUMN parts of this text. It opens no file, so the
// conditions on the groups themselves cannot be checked at that stage.
std::string compareUsageText() {
  return "Usage: velmora compare FILE... --by=COLUMN [OPTIONS]\n"
         "Compares the groups of each CSV file (a header value,state[,count],COLUMN or\n"
         "start,end[,count],COLUMN; two groups or more, each with a failure): the\n"
         "likelihood-ratio tests of one fit for all groups and of one shape with a\n"
         "scale per group against a fit per group, the log-rank test, and whether the\n"
         "groups' likelihood regions {2 (l_top - l(theta)) <= chi-square} overlap.\n"
         "\n"
         "  --by=COLUMN              the column naming each row's group\n"
         "  --dist=D                 the fitted family, weibull (default), normal,\n"
         "                           lognormal, exponential, loglogistic, logistic,\n"
         "                           gumbel or gamma; at xo = 0\n"
         "  --confidence=50..99      confidence of the likelihood regions, default 95\n"
         "  --format=text|json       text (default) or one JSON record per file\n"
         "  --plots=DIR              each group's likelihood contour on one page\n"
         "  --force                  let --plots replace files already in DIR\n"
         "  --help                   this text\n"
         "\n"
         "Exit status: 0 every file compared, 1 some were not, 2 a bad command line.\n";
}

}  // namespace velmora
