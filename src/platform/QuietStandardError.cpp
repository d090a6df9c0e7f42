/*
 * Points the process's standard error at /dev/null and back again by swapping file descriptors, so
 * text from C and C++ libraries is caught alike. Threads share the descriptor, so their output
 * vanishes too in the meantime.
 */
#include "platform/QuietStandardError.h"

#include <cstdio>
#include <iostream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

#if defined(__unix__) || defined(__APPLE__)

QuietStandardError::QuietStandardError() {
    // Earlier text must reach the real standard error before the switch.
    std::cerr.flush();
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // On failure saved_ stays -1, standard error is left as it was and the destructor does
    // nothing.
    if (nowhere < 0) return;
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) dup2(nowhere, STDERR_FILENO);
    close(nowhere);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    // Text still buffered goes to nowhere as well, before the real one returns.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

#else

QuietStandardError::QuietStandardError() = default;
QuietStandardError::~QuietStandardError() = default;

#endif

} // namespace platform
