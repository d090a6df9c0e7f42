/*
 * Installs one handler for five fatal signals while a note lives and puts the earlier handlers
 * back when it goes. The constructor fills the globals before it installs the handler, which reads
 * its text and descriptor from them alone. There is one set of globals, so two notes must not live
 * at the same time.
 */
#include "app/FatalSignals.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unistd.h>

namespace app {
namespace {

constexpr std::array kSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// What the handler writes, made before any crash: a handler may only call async-signal-safe functions.
volatile std::sig_atomic_t gDescriptor = -1;
std::array<char, 4096> gMessage{};
std::size_t gMessageLength = 0;
std::array<struct sigaction, kSignals.size()> gEarlier{};

void WriteAll(int descriptor, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(descriptor, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

void OnFatalSignal(int signal) {
    std::array<char, 32> line{};
    const char* prefix = "# ended: fatal signal ";
    std::size_t length = std::strlen(prefix);
    std::memcpy(line.data(), prefix, length);
    // The digits are set by hand, since formatted output is not async-signal-safe: 11 becomes '1'
    // and '1', 6 a single '6'.
    if (signal >= 10) line[length++] = static_cast<char>('0' + signal / 10);
    line[length++] = static_cast<char>('0' + signal % 10);
    line[length++] = '\n';
    if (gDescriptor >= 0) WriteAll(gDescriptor, line.data(), length);
    WriteAll(STDERR_FILENO, gMessage.data(), gMessageLength);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // The earlier action must be back before the raise below, or the signal would come to this
        // handler again.
        if (kSignals[i] == signal) sigaction(signal, &gEarlier[i], nullptr);
    }
    raise(signal); // delivered once this returns, to the earlier handler
}

} // namespace

FatalSignalNote::FatalSignalNote(int descriptor, const std::string& file) {
    const std::string message =
        "skyhop: a fatal signal: the recording of this session is kept in " + file + "\n";
    gMessageLength = std::min(message.size(), gMessage.size());
    std::memcpy(gMessage.data(), message.data(), gMessageLength);
    gDescriptor = descriptor;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &action, &gEarlier[i]);
}

FatalSignalNote::~FatalSignalNote() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &gEarlier[i], nullptr);
    gDescriptor = -1;
}

} // namespace app
