// Runs a program to its end as a child process with its output thrown away, for the benchmarks that time or
// weigh a fresh process: the kernel's account of the child comes back with its exit status.
#pragma once

#include <string>
#include <sys/resource.h>
#include <vector>

namespace bench {

struct ChildRun {
    int status = 0; // as wait4 gives it
    rusage usage{};

    bool Succeeded() const;
};

// args[0] is the program. Throws std::runtime_error when it cannot be started.
ChildRun RunQuietly(std::vector<std::string> args);

} // namespace bench
