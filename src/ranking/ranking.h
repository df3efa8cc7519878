// Ranking of a loaded sample: orders the observations by magnitude (a failure
// before a suspension of the same magnitude), applies the right-censor value
// and the percentile at right-censor, and gives every failure its Benard
// plotting position from the adjusted rank.
#pragma once

#include "model/program_state.h"

namespace velmora {

// Ranks the sample: reads dataValues (sampleSize entries, negative =
// suspended), the right-censor value and the percentile at right-censor (a
// fraction); writes the ordered dataValues, pointValues, pointRanks
// (fractions strictly between 0 and 1), pointCount and noFailurePoint.
// pointValues and pointRanks are grown to sampleSize entries if shorter.
//
// When no failure becomes a point, pointCount is 0 and noFailurePoint is
// true; the analyses test it before fitting. That happens when every entry is
// suspended (also after the right-censor value), when the first failure
// follows suspensions and its fraction already exceeds rightCensorFrac (the
// entries from it on are suspended at the magnitude before it, as for any
// later failure), and when the very first entry is a failure whose fraction
// exceeds rightCensorFrac: then no entry precedes it to give the suspension
// value, and dataValues keeps the ordered sample unchanged.
void rankSample(Sample& sample, float rightCensor, float rightCensorFrac);

}  // namespace velmora
