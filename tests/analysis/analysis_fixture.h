// A sample ranked as the main loop ranks it, a test machine, and the result
// screen read back row by row.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/program_state.h"
#include "ranking/ranking.h"
#include "report/analysis_screen.h"
#include "support/test_machine.h"

namespace velmora {

struct AnalysisBench {
  TestMachine tm;
  ProgramState state;

  // Raw observations (negative = suspended), ranked.
  void load(const std::vector<float>& values, Distribution distribution) {
    state.options.distribution = distribution;
    Sample& s = state.sample;
    s.dataValues = values;
    s.sampleSize = static_cast<float>(values.size());
    s.pointValues.assign(values.size(), 0.0f);
    s.pointRanks.assign(values.size(), 0.0f);
    s.plotX.assign(std::max<std::size_t>(values.size(), 100), 0.0f);
    s.plotY = s.plotX;
    rankSample(s, state.options.rightCensor, state.options.rightCensorFrac);
  }

  // Pre-ranked points (x, F), as the pre-ranked reading hands them on.
  void loadPreRanked(const std::vector<std::pair<float, float>>& points, float sampleSize,
                     Distribution distribution) {
    state.options.distribution = distribution;
    state.options.analysisMode = AnalysisMode::PreRanked;
    Sample& s = state.sample;
    s.pointValues.clear();
    s.pointRanks.clear();
    for (const auto& [x, F] : points) {
      s.pointValues.push_back(x);
      s.pointRanks.push_back(F);
    }
    s.dataValues.assign(points.size(), 0.0f);
    if (!points.empty()) s.dataValues[0] = points.front().first;
    s.pointCount = static_cast<float>(points.size());
    s.sampleSize = sampleSize;
    s.plotX.assign(100, 0.0f);
    s.plotY = s.plotX;
  }

  AnalysisExit run(std::string_view keys) {
    tm.frontend.script(keys);
    return runAnalysis(state, tm.machine);
  }

  // Row text without its trailing blanks.
  std::string row(int r) const {
    std::string text = tm.machine.text.rowText(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // The first row (1-based) that starts with the prefix, 0 when none does.
  int findRow(std::string_view prefix) const {
    for (int r = 1; r <= tm.machine.text.rows(); ++r) {
      if (row(r).rfind(prefix, 0) == 0) return r;
    }
    return 0;
  }

  std::string screen() const {
    std::string all;
    for (int r = 1; r <= tm.machine.text.rows(); ++r) all += row(r) + "\n";
    return all;
  }
};

// The fragments appear in the text in this order, the first at its start.
inline void expectFragments(const std::string& text, std::initializer_list<std::string_view> parts) {
  std::size_t at = 0;
  bool first = true;
  for (std::string_view part : parts) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos)
        << "\"" << part << "\" missing after column " << at << " of \"" << text << "\"";
    if (first) {
      EXPECT_EQ(found, 0u) << "\"" << text << "\" does not start with \"" << part << "\"";
    }
    first = false;
    at = found + part.size();
  }
}

// A result screen never shows a number without a value.
inline void expectNoNonFinite(const std::string& screen) {
  for (std::string_view bad : {"NAN", "INF", "nan", "inf"}) {
    EXPECT_EQ(screen.find(bad), std::string::npos) << bad << " on the screen:\n" << screen;
  }
}

}  // namespace velmora
