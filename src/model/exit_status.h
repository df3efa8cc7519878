// The exit statuses of the program and of its batch commands, each named once.
#pragma once

namespace velmora {

// The run or command did all it was asked.
inline constexpr int kExitDone = 0;
// A failure: a file not analysed or not written, a trapped error, a lost screen log.
inline constexpr int kExitFailure = 1;
// A bad command line (or a key script, printer or port named on it that cannot serve).
inline constexpr int kExitUsage = 2;
// The headless key script was used up before the program ended.
inline constexpr int kExitScriptUsedUp = 3;
// 128 + N: stopped by signal N, the shell's status of a signal.
inline constexpr int kExitSignalBase = 128;
// Ctrl-C typed at the program, reported as SIGINT would be (128 + 2).
inline constexpr int kExitInterrupted = 130;

}  // namespace velmora
