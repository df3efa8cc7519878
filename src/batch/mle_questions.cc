#include "batch/mle_questions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "stats/reported_parameters.h"

namespace velmora {
namespace {

constexpr double kSmallestShape = 1e-307;
constexpr double kLargestShape = 1e307;


// "a,b,c" as numbers; the message of the first item that is not one.
std::optional<std::string> numberList(const std::string& name, const std::string& value,
                                      std::vector<double>& out) {
  size_t start = 0;
  while (true) {
    const size_t comma = value.find(',', start);
    const std::string item =
        value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::optional<double> v = optionNumber(item);
    if (!v) return "--" + name + " needs numbers separated by commas, not '" + item + "'";
    out.push_back(*v);
    if (comma == std::string::npos) return std::nullopt;
    start = comma + 1;
  }
}

}  // namespace

std::optional<double> optionNumber(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<std::string> takeMleQuestion(const std::string& name, const std::string& value,
                                           MleQuestions& out) {
  if (name == "bounds") {
    out.boundsAsked = true;
    if (value == "fisher") out.method = stats::BoundMethod::Fisher;
    else if (value == "lr") out.method = stats::BoundMethod::LikelihoodRatio;
    else return "--bounds is fisher or lr, not '" + value + "'";
    return "";
  }
  if (name == "sides") {
    out.boundsAsked = true;
    if (value == "two") out.sides = stats::BoundSides::Two;
    else if (value == "lower") out.sides = stats::BoundSides::Lower;
    else if (value == "upper") out.sides = stats::BoundSides::Upper;
    else return "--sides is two, lower or upper, not '" + value + "'";
    return "";
  }
  if (name == "life") {
    std::vector<double> lives;
    if (auto bad = numberList(name, value, lives)) return bad;
    for (double p : lives) {
      const std::string problem = stats::lifeQuestionProblem(p);
      if (!problem.empty()) return "--life: " + problem;
    }
    out.lives.insert(out.lives.end(), lives.begin(), lives.end());
    return "";
  }
  if (name == "at") {
    if (auto bad = numberList(name, value, out.times)) return bad;
    return "";
  }
  if (name == "shape") {
    const std::optional<double> shape = optionNumber(value);
    if (!shape) return "--shape needs a number, not '" + value + "'";
    if (!(*shape > 0)) return "--shape: a fixed shape must be above 0";
    // The fit works on sigma = 1 / shape, which must stay a full-precision
    // double: round limits well inside 1 / DBL_MAX and 1 / DBL_MIN.
    if (!(*shape >= kSmallestShape && *shape <= kLargestShape))
      return "--shape: a fixed shape must lie between 1e-307 and 1e307";
    out.fixedShape = shape;
    return "";
  }
  return std::nullopt;
}

}  // namespace velmora
