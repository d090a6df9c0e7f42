#pragma once

#include <string>
#include <vector>

namespace app {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the platform could not start (no window, no renderer)
inline constexpr int kExitBadInput = 2; // a bad option, config, asset or script line
// A script command, or a file asked for at exit (--report, --screenshot), could not be carried out.
inline constexpr int kExitScriptFailed = 3;
inline constexpr int kExitInvariant = 4; // the monkey broke an invariant

// Reads the command line, runs the game (or the headless demo) and returns the exit code.
int RunApp(const std::vector<std::string>& args);

} // namespace app
