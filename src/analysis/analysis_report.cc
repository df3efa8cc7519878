#include "analysis/analysis_report.h"

#include <string>

#include "analysis/analysis_engine.h"
#include "analysis/result_screen.h"
#include "model/program_state.h"
#include "platform/line_input.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"

namespace velmora {
namespace {

constexpr int kBrightWhite = 15;
constexpr int kWhite = 7;
constexpr int kBlack = 0;
// The banner of the warning starts in column 16.
constexpr std::string_view kBannerIndent = "               ";

bool autoPrintOn(const AnalysisOptions& options) { return printsScreens(options.autoPrint); }

}  // namespace

void printHeader(TextScreen& text, float observed, float failed, float suspended,
                 std::string_view distributionName) {
  text.clear();
  text.printNumber(observed);
  text.print(" observed data, ");
  text.printNumber(failed);
  text.print(" failed data, ");
  text.printNumber(suspended);
  text.print(" suspended data - ");
  text.print(distributionName);
  text.newline();
}

void printLocationWarning(TextScreen& text) {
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
  return acceptedLocation(inputNumber(machine, kLocationPrompt), x1);
}

std::optional<float> quotient(float numerator, float divisor) {
  if (divisor == 0) return std::nullopt;
  return static_cast<float>(static_cast<long double>(numerator) / divisor);
}

void printNumberOrUndefined(TextScreen& text, const std::optional<float>& value) {
  if (value) {
    text.printNumber(*value);
  } else {
    text.print(notice::kUndefined);
  }
}

void printConvergenceFailure(TextScreen& text, int iterations) {
  text.print("convergence failure at");
  text.printNumber(static_cast<float>(iterations));
  text.print("iterations");
  text.newline();
}

void printNotice(TextScreen& text, std::string_view message) {
  text.print(message);
  text.newline();
}

AnalysisExit abandonAnalysis(Machine& machine, const AnalysisOptions& options) {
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
