#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace engine {
namespace {

struct LogState {
    std::ofstream file;
    bool standardError = true;
    LogSink sink = nullptr;
    void* sinkContext = nullptr;
};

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
        state.file.flush();
    }
    if (state.sink != nullptr) state.sink(text, state.sinkContext);
}

bool SetLogFile(const std::string& path) {
    LogState& state = State();
    state.file.close();
    if (path.empty()) return true;
    state.file.open(path, std::ios::app);
    if (!state.file.is_open()) {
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
    out.precision(7);
    out << value;
    return out.str();
}

} // namespace engine
