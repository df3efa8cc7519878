// The writers of an accelerated life test's record: one JSON object per
// distribution and life-stress model (JSON Lines, in the record's AICc
// order), and the text a person reads: the table by AICc and a block per
// fit.
#pragma once

#include <string>

#include "analysis/alt_analysis.h"
#include "report/json_value.h"

namespace velmora {

// The fit's JSON object: file, distribution, lifeStress, rank, the stress
// unit, counts and levels, mle {parameters, covariance, logLikelihood,
// iterations, bounds, fit {aicc, bic}, note}, use and accelerationFactors
// (null without a use stress), commonShapeTest (null where there is none)
// and note.
JsonValue altRecordJson(const AltRecord& record, const AltFitRecord& fit);

// Every fit's JSON text, one line each.
std::string altJsonLines(const AltRecord& record);

// The text: the sample's levels, the table and each fit's block.
std::string altText(const AltRecord& record);

// The note of a common-shape test that rejects one shape at 5 %; empty
// when it does not.
std::string commonShapeNote(const AltFitRecord& fit);

}  // namespace velmora
