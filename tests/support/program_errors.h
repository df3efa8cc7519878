// Checks of a step that should end in the error trap: the ProgramError it
// throws, with its code and location.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/program_error.h"

namespace velmora {

// The ProgramError that action throws; nothing when it throws none.
template <typename Action>
std::optional<ProgramError> programErrorOf(Action&& action) {
  try {
    action();
  } catch (const ProgramError& e) {
    return e;
  }
  return std::nullopt;
}

// Success when action throws a ProgramError with this code and, when one is
// given, at this location: EXPECT_TRUE(raisesProgramError([&] { ... }, code)).
template <typename Action>
testing::AssertionResult raisesProgramError(Action&& action, int16_t code,
                                            std::optional<int32_t> location = std::nullopt) {
  const std::optional<ProgramError> e = programErrorOf(action);
  if (!e) return testing::AssertionFailure() << "no error";
  if (e->code() != code || (location && e->location() != *location)) {
    return testing::AssertionFailure()
           << "error # " << e->code() << " at line # " << e->location() << ", expected error # " << code
           << (location ? " at line # " + std::to_string(*location) : "");
  }
  return testing::AssertionSuccess();
}

}  // namespace velmora
