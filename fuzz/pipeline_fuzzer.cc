// libFuzzer target: one pass of the program's pipeline on an arbitrary data
// file, without a terminal. The first four bytes choose the options (path,
// distribution, confidence, percentile, units outside the file, right
// censoring), the rest is the file. The file is loaded by the chosen path,
// ranked, analysed, and both plots are drawn with every plotter layout, so
// that the plot file and the HP-GL stream are written and read back.
//
// Failures the program reports (ProgramError through the trap, BadData on the
// screen) are outcomes, not findings; anything else, and every sanitizer
// report, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "input/data_loading.h"
#include "input/options_form.h"
#include "model/program_state.h"
#include "platform/program_error.h"
#include "plot/plots.h"
#include "ranking/ranking.h"
#include "report/analysis_screen.h"
#include "support/test_machine.h"

namespace {

using namespace velmora;

constexpr size_t kOptionBytes = 4;
constexpr int16_t kScreenMode = 9;  // the 16-colour graph screen

// Option texts as the options form holds them, from the option bytes.
void chooseOptions(ProgramState& state, const uint8_t* option) {
  static const char* const kDistributions[] = {"W", "N", "L"};
  auto& fv = state.formValues;
  char text[16];
  fv[1] = kDistributions[option[0] % 3];
  std::snprintf(text, sizeof text, "%02d", 50 + option[1] % 50);
  fv[2] = text;
  std::snprintf(text, sizeof text, "%02d", 1 + option[2] % 99);
  fv[3] = text;
  // Units outside the file and right censoring, each in one of four sizes.
  static const char* const kExtra[] = {"0   ", "3   ", "20  ", "9999"};
  static const char* const kCensor[] = {"0        ", "40       ", "1E30     ", "-5       "};
  static const char* const kRight[] = {"0        ", "25       ", ".001     ", "3E38     "};
  static const char* const kRightPct[] = {"00", "50", "10", "99"};
  fv[4] = kExtra[option[3] & 3];
  fv[5] = kCensor[(option[3] >> 2) & 3];
  fv[6] = kRight[(option[3] >> 4) & 3];
  fv[7] = kRightPct[(option[3] >> 6) & 3];
  fv[8] = (option[0] / 3) % 3 == 2 ? "X" : "N";
  deriveAnalysisOptions(state);
}

void runPipeline(const uint8_t* data, size_t size) {
  if (size < kOptionBytes) return;
  TestMachine tm;
  ProgramState state;
  state.screenModeCode = kScreenMode;
  state.plotParams(13) = kScreenMode;
  state.plotParams(14) = state.colours.foreColour;
  state.plotParams(15) = state.colours.gridColour;
  chooseOptions(state, data);
  tm.files.files["FUZZ.DAT"] =
      std::string(reinterpret_cast<const char*>(data + kOptionBytes), size - kOptionBytes);
  state.fileNames = {"FUZZ    "};
  state.fileRealNames = {"FUZZ.DAT"};
  state.fileCount = 1;
  state.formValues[2] = "FUZZ    ";

  // The location parameter (Weibull and Lognormal), the continue prompt,
  // then each graph: all three plotter layouts, a kept copy, and leave.
  const bool locationAsked = state.options.distribution != Distribution::Normal;
  tm.frontend.script(std::string(locationAsked ? "0 <Enter> " : "") +
                     "<Enter> <A-W> <A-T> <A-B> H COPY <F2> <Esc> <A-W> <A-T> <A-B> <Esc>");
  const int path = (data[0] / 3) % 3;
  try {
    if (path == 2) {
      state.fileChoice = 101;
      loadPreRanked(state, tm.machine);
    } else {
      if (path == 0) {
        state.fileChoice = 1;
        readFileIntoForm(state, tm.machine, "FUZZ.DAT");
        convertFormToSample(state, tm.machine);
      } else {
        state.fileChoice = 101;
        loadDirect(state, tm.machine);
      }
      rankSample(state.sample, state.options.rightCensor, state.options.rightCensorFrac);
    }
    if (runAnalysis(state, tm.machine) == AnalysisExit::ToPlots) runPlots(state, tm.machine);
  } catch (const ProgramError&) {
  } catch (const BadData&) {
  } catch (const ScriptExhausted&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  runPipeline(data, size);
  return 0;
}
