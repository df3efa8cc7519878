// The command line of `velmora analyze FILE... [OPTIONS]`: the options form's
// choices as options, derived as the interactive program derives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_request.h"
#include "analysis/failure_mode_analysis.h"
#include "batch/mle_questions.h"
#include "model/option_choices.h"
#include "platform/status.h"

namespace velmora {

enum class OutputFormat { Text, Json, Csv };

// The format a --format value names (in lower case): text, json or csv;
// nothing for any other word.
std::optional<OutputFormat> outputFormatNamed(const std::string& word);

struct AnalyzeOptions {
  std::vector<std::string> files;
  // What each file is asked.
  AnalysisRequest request;
  OutputFormat format = OutputFormat::Text;
  std::string plotsDir;  // empty: no plots
  bool force = false;    // plots replace files already there
  int jobs = 0;          // 0: one per core
  bool help = false;
  // The column whose groups are analysed one by one (lower case); empty:
  // each file as one sample.
  std::string by;
  // --model=mixture|competing: the failure-mode analysis in place of the
  // distributions' (nothing: the distributions').
  std::optional<FailureModeModel> failureModel;
};

// Parses the arguments after "analyze"; ok, or the first bad one's message.
Status parseAnalyzeOptions(const std::vector<std::string>& args, AnalyzeOptions& out);

std::string analyzeUsageText();

}  // namespace velmora
