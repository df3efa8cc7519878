// Passes of the interactive program over the bundled samples with every graph
// key of the plotter, for the end-to-end tests of plots and plot pages.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/e2e.h"

namespace velmora::e2e {

struct SamplePass {
  const char* file;
  const char* menuReply;  // the sample's menu number (plus 100 to read it directly)
  char distribution;
  const char* location;  // reply to the location prompt ("" for Normal)
  bool direct() const { return std::string(menuReply).size() == 3; }
};

// The samples in name order: BEARINGS 1, CENSORED 2, FIVE 3, MIXED 4, PRERANK 5, STRENGTH 6.
inline constexpr SamplePass kSamplePasses[] = {
    {"BEARINGS", "1", 'W', "0 <Enter>"}, {"BEARINGS", "1", 'L', "10 <Enter>"},
    {"BEARINGS", "1", 'N', ""},          {"CENSORED", "2", 'W', "0 <Enter>"},
    {"CENSORED", "2", 'N', ""},          {"FIVE", "3", 'L', "0 <Enter>"},
    {"MIXED", "4", 'W', "1 <Enter>"},    {"STRENGTH", "106", 'W', "100 <Enter>"},
    {"STRENGTH", "106", 'N', ""},
};

inline void PrintTo(const SamplePass& p, std::ostream* os) { *os << p.file << "_" << p.distribution; }

// Test name of a pass: BEARINGS_W, STRENGTH_N_direct.
inline std::string samplePassName(const ::testing::TestParamInfo<SamplePass>& info) {
  return std::string(info.param.file) + "_" + info.param.distribution +
         (info.param.direct() ? "_direct" : "");
}

// The pass at 90 % with Alt-W, Alt-T and Alt-B on both graphs, each plot file
// kept (PROB.PLT, CDF.PLT), then the end of the program.
inline std::string samplePassScript(const SamplePass& p) {
  const std::string graphKeys = "<A-W> <A-T> <A-B>";
  const std::string options = std::string(1, p.distribution) + "<Tab>90 <F2>\n";
  return "<Enter> <Enter>\n" + std::string(p.menuReply) + " <Enter>\n" + options +
         (p.direct() ? "" : "<F2>\n") + p.location + "\n<Enter>\n" + graphKeys +
         " H PROB.PLT <F2> <Esc>\n" + graphKeys + " H CDF.PLT <F2> <Esc>\n0 <Enter>\n";
}

// Copies every bundled sample into the folder.
inline void copyAllSamples(const Folder& folder) {
  for (const char* name :
       {"BEARINGS.DAT", "CENSORED.DAT", "FIVE.DAT", "MIXED.DAT", "PRERANK.DAT", "STRENGTH.DAT"})
    folder.copySample(name);
}

}  // namespace velmora::e2e
