#include "analysis/analysis_report.h"

#include <string>

#include "platform/line_input.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "model/program_state.h"

namespace velmora {
namespace {

constexpr int kBrightWhite = 15;
constexpr int kWhite = 7;
constexpr int kBlack = 0;
// The banner of the warning starts in column 16.
constexpr std::string_view kBannerIndent = "               ";
// Upper end of the location parameter as a fraction of the smallest magnitude.
constexpr long double kLocationLimit = 0.99999L;

bool autoPrintOn(const AnalysisOptions& options) { return (options.autoPrint & 1) != 0; }

}  // namespace

void printHeader(Machine& machine, const Sample& sample, std::string_view distributionName) {
  TextScreen& text = machine.text;
  text.clear();
  text.printNumber(sample.sampleSize);
  text.print(" observed data, ");
  text.printNumber(sample.pointCount);
  text.print(" failed data, ");
  text.printNumber(static_cast<float>(static_cast<long double>(sample.sampleSize) -
                                      sample.pointCount));
  text.print(" suspended data - ");
  text.print(distributionName);
  text.newline();
}

void printLocationWarning(Machine& machine) {
  TextScreen& text = machine.text;
  text.print(kBannerIndent);
  text.setColour(kBrightWhite, kBlack);
  text.print("* * * *   WARNING   * * * *");
  text.newline();
  text.print("The location parameter should not be based solely on fitting data");
  text.newline();
  text.print("but should be based on physical reasoning independent of the data");
  text.newline();
  text.print(kBannerIndent);
  text.print("* * * * * * * * * * * * * *");
  text.newline();
  text.setColour(kWhite, kBlack);
}

float askLocation(Machine& machine, float x1) {
  float xo = inputNumber(machine, "What, in your judgement, is the location parameter? xo=");
  if (xo < 0 || static_cast<long double>(xo) > kLocationLimit * x1) {
    xo = 0;
  }
  return xo;
}

void printCc(Machine& machine, const std::optional<float>& cc) {
  if (cc) {
    machine.text.printNumber(*cc);
  } else {
    machine.text.print(notice::kUndefined);
  }
}

void printQuotient(Machine& machine, float numerator, float divisor) {
  if (divisor == 0) {
    machine.text.print(notice::kUndefined);
    return;
  }
  machine.text.printNumber(
      static_cast<float>(static_cast<long double>(numerator) / divisor));
}

void printConvergenceFailure(Machine& machine, int iterations) {
  machine.text.print("convergence failure at");
  machine.text.printNumber(static_cast<float>(iterations));
  machine.text.print("iterations");
  machine.text.newline();
}

void printNotice(Machine& machine, std::string_view message) {
  machine.text.print(message);
  machine.text.newline();
}

AnalysisExit abandonAnalysis(Machine& machine, const AnalysisOptions& options,
                             std::string_view message) {
  printNotice(machine, message);
  if (autoPrintOn(options)) printScreen(machine);
  machine.text.print(notice::kKeyForMenu);
  machine.waitKey();
  machine.text.newline();
  return AnalysisExit::ToMenu;
}

AnalysisExit finishReport(Machine& machine, const AnalysisOptions& options) {
  if (autoPrintOn(options)) {
    printScreen(machine);
    return AnalysisExit::ToPlots;
  }
  const std::string reply = inputLine(machine, "Press ENTER key to continue...");
  return reply == "0" ? AnalysisExit::ToMenu : AnalysisExit::ToPlots;
}

}  // namespace velmora
