#pragma once

#include <csignal>
#include <string>

namespace app {

// While it lives, a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) first ends the recording with a line
// naming the signal and says on standard error where the recording is kept; then the signal goes on to
// whatever handled it before (the default: the program dies with it).
class FatalSignalNote {
public:
    // descriptor: the recording's open file; file: its name, as said on standard error.
    FatalSignalNote(int descriptor, const std::string& file);
    ~FatalSignalNote();
    FatalSignalNote(const FatalSignalNote&) = delete;
    FatalSignalNote& operator=(const FatalSignalNote&) = delete;
};

} // namespace app
