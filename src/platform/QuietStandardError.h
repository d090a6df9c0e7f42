#pragma once

namespace platform {

// Sends everything written to standard error, by any library, to nowhere for as long as it lives. Probing
// for a display or an audio device makes ALSA, OpenAL Soft and Wayland print a dozen lines of their own
// when there is none; the game says it in one line instead.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1; // the real standard error, restored at the end
};

} // namespace platform
