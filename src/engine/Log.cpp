/*
 * Sends each line to up to three outputs: standard error, an appended file and a sink. The
 * overloads with a number build their line in a stack buffer and pass it to the plain Log, so
 * every line takes the same path. The outputs are held in one state object that the setters
 * change.
 */
#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace engine {
namespace {

constexpr int kFloatDigits = 7; // as FormatFloat writes a float
constexpr std::size_t kLongestLine = 256;

// The text, cut to leave room for the number, then the number written by `write` into what is left.
template <class Write> void LogWithNumber(std::string_view text, Write write) {
    std::array<char, kLongestLine> line;
    // An int needs at most 11 characters and a seven-digit float fewer than 32, so the number
    // always fits. Text is cut at 256 - 32 = 224 bytes.
    constexpr std::size_t kNumberRoom = 32;
    const std::size_t kept = std::min(text.size(), line.size() - kNumberRoom);
    char* end = std::copy_n(text.data(), kept, line.data());
    end = write(end, line.data() + line.size());
    Log(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
}

struct LogState {
    std::ofstream file;
    bool standardError = true;
    LogSink sink = nullptr;
    void* sinkContext = nullptr;
};

// Built on first use, so logging works even during the set-up of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

void Log(std::string_view text) {
    LogState& state = State();
    if (state.standardError) std::cerr << text << '\n';
    if (state.file.is_open()) {
        state.file << text << '\n';
        // Flushed per line, so lines already written are not lost in the stream's buffer if the
        // program dies.
        state.file.flush();
    }
    if (state.sink != nullptr) state.sink(text, state.sinkContext);
}

void Log(std::string_view text, int number) {
    LogWithNumber(text, [number](char* first, char* last) { return std::to_chars(first, last, number).ptr; });
}

void Log(std::string_view text, float number) {
    LogWithNumber(text, [number](char* first, char* last) {
        // General format with the same precision matches the stream output of FormatFloat.
        return std::to_chars(first, last, number, std::chars_format::general, kFloatDigits).ptr;
    });
}

bool SetLogFile(const std::string& path) {
    LogState& state = State();
    // Closing first means that after an empty path or a failed open no file is written.
    state.file.close();
    if (path.empty()) return true;
    state.file.open(path, std::ios::app);
    if (!state.file.is_open()) {
        // Written directly, so it appears even when standard error logging is off, and the sink
        // does not get it.
        std::cerr << "log: cannot open log file " << path << '\n';
        return false;
    }
    return true;
}

void SetStandardErrorLog(bool on) {
    State().standardError = on;
}

void SetLogSink(LogSink sink, void* context) {
    State().sink = sink;
    State().sinkContext = context;
}

std::string FormatFloat(float value) {
    std::ostringstream out;
    // Seven digits hide the float's rounding: 1.1f prints as 1.1, not 1.10000002.
    out.precision(kFloatDigits);
    out << value;
    return out.str();
}

} // namespace engine
