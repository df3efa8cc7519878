// The exact fit's questions on the analyze command line: --bounds=fisher|lr,
// --sides=two|lower|upper, --life=P[,P...], --at=T[,T...], --shape=B
// (Weibayes), each parsed from its value with the message of a bad one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_request.h"

namespace velmora {

// An option's value as a finite number written whole (no blanks, nothing
// after it); nothing when it is not one.
std::optional<double> optionNumber(const std::string& text);

// Takes one option (its name without "--" and its value) into `out`.
// Nothing when the name is not one of these options; else the message of a
// bad value, or an empty string when it was taken.
std::optional<std::string> takeMleQuestion(const std::string& name, const std::string& value,
                                           MleQuestions& out);

}  // namespace velmora
