/*
 * Runs the alt command: words of the command line become options, and each file named is read,
 * parsed, analysed, printed and, if asked, plotted before the next one starts. Every word is
 * parsed before any file is opened, so a bad command line yields a usage error and no output.
 * After that a failure concerns its own file: it is written to the error stream, the remaining
 * files still run, and the exit status remembers it.
 */
#include "batch/alt_command.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "batch/alt_plots.h"
#include "batch/batch_plots.h"
#include "batch/mle_questions.h"
#include "input/stressed_sample.h"
#include "model/exit_status.h"
#include "platform/cp437.h"
#include "report/alt_record.h"

namespace velmora {
namespace {

// Takes one option (its name without "--"); the message of a bad one, or
// empty.
std::string takeOption(const std::string& name, const std::string& value, MleQuestions& questions,
                       AltOptions& out) {
  // Keywords are compared in lower case; messages and the plot folder keep the value as typed.
  const std::string lower = asciiLower(value);
  auto bad = [&](const std::string& wanted) {
    return "--" + name + " wants " + wanted + ", not \"" + value + "\"";
  };
  // Tested ahead of the shared questions so that this message is the answer however they would
  // treat the name.
  if (name == "shape") return "--shape is not an option of alt: the shape is fitted";
  // The result has three states: nothing when the name is not one of the shared questions, an
  // empty string when it was taken, and otherwise the message of a bad value.
  if (auto taken = takeMleQuestion(name, value, questions)) {
    if (!taken->empty()) return *taken;
    if (questions.method != stats::BoundMethod::Fisher)
      return "--bounds: alt takes Fisher bounds (the delta method) only";
    return "";
  }
  if (name == "model") {
    // Each choice assigns the whole list, so a repeated option replaces the earlier one:
    // --model=power --model=eyring fits Eyring alone.
    if (lower == "all") out.request.relations = {std::begin(kAltRelations), std::end(kAltRelations)};
    else if (lower == "power") out.request.relations = {stats::LifeStress::Power};
    else if (lower == "arrhenius") out.request.relations = {stats::LifeStress::Arrhenius};
    else if (lower == "eyring") out.request.relations = {stats::LifeStress::Eyring};
    else return bad("power, arrhenius, eyring or all");
  } else if (name == "dist") {
    if (lower == "all")
      out.request.distributions = {std::begin(kAltDistributions), std::end(kAltDistributions)};
    else if (lower == "weibull" || lower == "w") out.request.distributions = {FittedDistribution::Weibull};
    else if (lower == "lognormal" || lower == "l")
      out.request.distributions = {FittedDistribution::Lognormal};
    else if (lower == "exponential" || lower == "e")
      out.request.distributions = {FittedDistribution::Exponential};
    else return bad("weibull, lognormal, exponential or all");
  } else if (name == "use") {
    const std::optional<double> v = optionNumber(value);
    if (!v) return bad("a stress (a number)");
    out.request.useStress = *v;
  } else if (name == "stress-unit") {
    // Both words for no conversion end in the same setting; only celsius marks the stresses for
    // it.
    if (lower == "celsius" || lower == "c") out.request.celsius = true;
    else if (lower == "kelvin" || lower == "k" || lower == "none") out.request.celsius = false;
    else return bad("celsius, kelvin or none");
  } else if (name == "confidence") {
    const std::optional<double> v = optionNumber(value);
    // The comparison with floor refuses 97.5, and also a NaN, which equals nothing. An accepted 95
    // is stored as the fraction 0.95.
    if (!v || *v != std::floor(*v) || *v < 50 || *v > 99) return bad("a whole number from 50 to 99");
    out.request.bounds.confidence = *v / 100;
  } else if (name == "format") {
    if (lower == "text") out.format = AltFormat::Text;
    else if (lower == "json") out.format = AltFormat::Json;
    else return bad("text or json");
  } else if (name == "plots") {
    // An empty folder must be refused here, because runAltCommand reads an empty plotsDir as no
    // plots wanted.
    if (value.empty()) return bad("a folder");
    out.plotsDir = value;
  } else {
    return "unknown option --" + name;
  }
  return "";
}

// The message of the first bad argument; empty when all were taken.
std::string parseArguments(const std::vector<std::string>& args, AltOptions& out) {
  // The shared questions are collected on the side and copied into the request after the loop, so
  // the order of options does not matter.
  bool optionsEnded = false;
  MleQuestions questions;
  for (size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    // Files: every word after "--", and words not led by a dash ("-" too).
    if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
      out.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      out.help = true;
    } else if (arg == "--force") {
      out.force = true;
    } else if (!arg.starts_with("--")) {
      return "unknown option " + arg;
    } else {
      // --name=value, or --name value.
      std::string name = arg.substr(2), value;
      // Splits at the first equals sign only, so --plots=a=b names the folder a=b.
      if (const size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
      } else if (at + 1 < args.size()) {
        // The next word is the value whatever it begins with, so in --use -5 the -5 is not taken
        // for an option. Advancing the index keeps the loop from reading it again as a file.
        value = args[++at];
      } else {
        return arg + " needs a value";
      }
      if (std::string problem = takeOption(name, value, questions, out); !problem.empty()) return problem;
    }
  }
  out.request.bounds.sides = questions.sides;
  out.request.lives = questions.lives;
  out.request.times = questions.times;
  // Help needs no file and no valid request, but a bad option anywhere on the line has already
  // returned its message from the loop.
  if (out.help) return "";
  if (out.files.empty()) return "no data file given";
  // A use stress without --life asks for the time by which 10 % fail. The default is filled in
  // before the request is checked, so the check sees what will be run.
  if (out.request.useStress && out.request.lives.empty()) out.request.lives = {10};
  return altRequestProblem(out.request);
}

// The file's bytes; nothing, with why, when it cannot be read.
std::optional<std::string> fileText(const std::string& path, std::string& why) {
  // Cleared first because opening a stream need not set errno; a value left by an earlier call
  // would otherwise be reported as the reason.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return std::nullopt;
  }
  std::ostringstream text;
  // For an empty file this insertion sets the fail bit on the string stream, not on the file, so
  // the result is an empty string and not a read error.
  text << in.rdbuf();
  if (in.bad()) {
    why = "cannot read " + path;
    return std::nullopt;
  }
  return text.str();
}

}  // namespace

// On failure the options may be partly filled, since words before the bad one have already been
// stored.
Status parseAltOptions(const std::vector<std::string>& args, AltOptions& out) {
  if (std::string problem = parseArguments(args, out); !problem.empty()) return Status::badOptions(problem);
  return {};
}

// The limits, defaults and exit codes named in this text are set in takeOption, parseArguments and
// runAltCommand; a change there needs the same change here.
std::string altUsageText() {
  return "Usage: velmora alt FILE... [OPTIONS]\n"
         "Accelerated life tests: fits a life-stress model to units run at several\n"
         "stresses and gives the life at the use stress. FILE is a CSV file with a\n"
         "header: value,state[,count],stress (state F failed, S suspended) or, for\n"
         "inspection data, start,end[,count],stress. The life L (Weibull scale,\n"
         "Lognormal median, Exponential mean) follows the stress S as\n"
         "  power      L = a S^n\n"
         "  arrhenius  L = b e^(a/S)             (S in kelvin)\n"
         "  eyring     L = (1/S) e^-(c - a/S)    (S in kelvin)\n"
         "with one shape (Weibull) or sigma (Lognormal) at every stress, by maximum\n"
         "likelihood with suspended, left-censored and interval data.\n"
         "\n"
         "  --model=M                power, arrhenius, eyring or all (default)\n"
         "  --dist=D                 weibull, lognormal, exponential or all (default);\n"
         "                           every pair is fitted and ranked by AICc\n"
         "  --use=S                  the use stress: its lives, mean life and\n"
         "                           reliabilities, and the acceleration factors (the\n"
         "                           life at S over the life at each test stress)\n"
         "  --life=P[,P...]          the time by which P % fail at the use stress, with\n"
         "                           its bounds (default 10 with --use)\n"
         "  --at=T[,T...]            R(T) at the use stress with its bounds\n"
         "  --stress-unit=celsius    stresses (and --use) in degrees Celsius: Arrhenius\n"
         "                           and Eyring add 273.15; default as given (kelvin)\n"
         "  --confidence=50..99      confidence of the bounds, default 95\n"
         "  --sides=two|lower|upper  two-sided bounds (default) or one bound; bounds are\n"
         "                           Fisher's (the delta method on ln t)\n"
         "  --format=text|json       a table by AICc and a block per fit (default), or\n"
         "                           JSON Lines, one record per distribution and model\n"
         "  --plots=DIR              life against stress and a probability plot per fit\n"
         "                           (SVG and PDF pages)\n"
         "  --force                  let --plots replace files already in DIR\n"
         "  --help                   this text\n"
         "\n"
         "Each fit also tests one shape (or sigma) at every stress level against each\n"
         "level's own by the likelihood ratio. Exit status: 0 every file analysed, 1\n"
         "some were not (their errors on standard error), 2 a bad command line.\n";
}

// Results go to `out` and messages to `err`, so the JSON lines stay free of error text.
int runAltCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  AltOptions options;
  if (const Status parsed = parseAltOptions(args, options); !parsed.ok()) {
    err << "velmora alt: " << parsed.message() << "\n"
        << "Try 'velmora alt --help'.\n";
    return kExitUsage;
  }
  if (options.help) {
    out << altUsageText();
    return kExitDone;
  }
  // Only ever moves from done to failure, so a later good file does not hide an earlier bad one.
  int status = kExitDone;
  // Built from the whole list, and asked below by a file's position in it; skipped files therefore
  // must still count in the loop index.
  const PlotNames names(options.files);
  for (size_t i = 0; i < options.files.size(); ++i) {
    const std::string& path = options.files[i];
    std::string why;
    const std::optional<std::string> text = fileText(path, why);
    if (!text) {
      err << "velmora alt: " << why << "\n";
      status = kExitFailure;
      continue;
    }
    const StressedSample sample = readStressedCsv(*text, path);
    if (!sample.status.ok()) {
      // The reader was given the path, so its message is printed as it stands, while the
      // analysis's message has the path put in front.
      err << "velmora alt: " << sample.status.message() << "\n";
      status = kExitFailure;
      continue;
    }
    const AltRecord record = analyzeAlt(sample.units, options.request, path);
    if (!record.status.ok()) {
      err << "velmora alt: " << path << ": " << record.status.message() << "\n";
      status = kExitFailure;
      continue;
    }
    // JSON records follow one another with no separator; the text form puts a blank line before
    // each file but the first in the list.
    if (options.format == AltFormat::Json) out << altJsonLines(record);
    else out << (i > 0 ? "\n" : "") << altText(record);
    // A distribution and model pair without a fit is reported by name after the record is printed.
    // It makes the exit status a failure but stops neither the other pairs nor the plots.
    for (const AltFitRecord& f : record.fits) {
      const std::string what =
          std::string(fittedName(f.distribution)) + " " + stats::lifeStressName(f.fit.relation);
      if (!f.problem.empty()) {
        err << "velmora alt: " << path << " (" << what << "): " << f.problem << "\n";
        status = kExitFailure;
      }
    }
    if (!options.plotsDir.empty()) {
      const Status plotted =
          writeAltPlots(record, sample.units, names.stem(i), options.plotsDir, options.force);
      if (!plotted.ok()) {
        err << "velmora alt: " << path << ": " << plotted.message() << "\n";
        status = kExitFailure;
      }
    }
  }
  return status;
}

}  // namespace velmora
