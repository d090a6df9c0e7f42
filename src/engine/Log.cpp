/*
 * Sends diagnostic lines to up to three places: standard error, a size-limited file and a sink.
 * Log and Warn, with or without a number, end in Write, which reads the settings the Set functions
 * keep in one shared LogState. SetLogFile opens the file through OpenPlainFile, and WriteToFile
 * closes it for good once the limit is reached, until SetLogFile is called again.
 */
#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

constexpr int kFloatDigits = 7; // as FormatFloat writes a float
constexpr std::size_t kLongestLine = 256;
constexpr std::string_view kCutLine = "log: this run's log reached 1 MB; its later lines are not kept here "
                                      "(--verbose shows them on standard error)";

// The text, cut to leave room for the number, then the number written by `write` into what is left.
template <class Write> void LogWithNumber(std::string_view text, Write write) {
    // At most 224 bytes of text are kept, leaving 32 for the number. An int takes up to 11 and a
    // float of 7 digits up to 13, so to_chars has room.
    std::array<char, kLongestLine> line;
    constexpr std::size_t kNumberRoom = 32;
    const std::size_t kept = std::min(text.size(), line.size() - kNumberRoom);
    char* end = std::copy_n(text.data(), kept, line.data());
    end = write(end, line.data() + line.size());
    Log(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct LogState {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::uintmax_t written = 0; // bytes written to the file in this run
    bool verbose = false;
    bool standardError = true;
    LogSink sink = nullptr;
    void* sinkContext = nullptr;
};

// Built on the first call, so a line logged during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

void WriteToFile(LogState& state, std::string_view text) {
    if (!state.file) return;
    // The extra byte is the newline. The first line that would pass the limit gives way to
    // kCutLine, which is not counted; with the file closed, later lines stop at the check above,
    // even short ones that would fit.
    if (state.written + text.size() + 1 > kLogFileLimit) {
        std::fprintf(state.file.get(), "%.*s\n", static_cast<int>(kCutLine.size()), kCutLine.data());
        state.file.reset();
        return;
    }
    std::fwrite(text.data(), 1, text.size(), state.file.get());
    std::fputc('\n', state.file.get());
    // Hands the line to the system at once, so a crash does not lose it in the stdio buffer.
    std::fflush(state.file.get());
    state.written += text.size() + 1;
}

void Write(std::string_view text, bool forThePlayer) {
    LogState& state = State();
    // Both flags matter to standard error alone; the file and the sink get quiet lines too.
    if (state.standardError && (forThePlayer || state.verbose)) std::cerr << text << '\n';
    WriteToFile(state, text);
    if (state.sink != nullptr) state.sink(text, state.sinkContext);
}

#if defined(__unix__) || defined(__APPLE__)

// A plain file or none: a link is not followed, a FIFO or device is not opened.
bool IsPlainFileOrMissing(const std::filesystem::path& path) {
    // lstat examines a link itself, not its target. When it fails the path counts as missing, and
    // the open decides.
    struct stat info {};
    return lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

std::FILE* OpenPlainFile(const std::filesystem::path& path, bool append) {
    if (!IsPlainFileOrMissing(path)) return nullptr;
    // O_NOFOLLOW makes the open itself refuse a link, and O_NONBLOCK keeps it from waiting for a
    // FIFO's other end.
    const int flags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, append ? "a" : "w");
    // Once fdopen succeeds, fclose closes the descriptor too; after a failure it is still ours to
    // close.
    if (file == nullptr) close(fd);
    return file;
}

#else

bool IsPlainFileOrMissing(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    // A status that cannot be read also counts as missing.
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

std::FILE* OpenPlainFile(const std::filesystem::path& path, bool append) {
    if (!IsPlainFileOrMissing(path)) return nullptr;
    return std::fopen(path.string().c_str(), append ? "a" : "w");
}

#endif

} // namespace

void Log(std::string_view text) {
    Write(text, false);
}

void Log(std::string_view text, int number) {
    LogWithNumber(text, [number](char* first, char* last) { return std::to_chars(first, last, number).ptr; });
}

void Log(std::string_view text, float number) {
    LogWithNumber(text, [number](char* first, char* last) {
        return std::to_chars(first, last, number, std::chars_format::general, kFloatDigits).ptr;
    });
}

void Warn(std::string_view text) {
    Write(text, true);
}

std::filesystem::path PreviousRunLog(const std::filesystem::path& log) {
    std::filesystem::path previous = log;
    // A name without an extension just gains the suffix: "skyhop" -> "skyhop.previous".
    previous.replace_extension(".previous" + log.extension().string());
    return previous;
}

bool SetLogFile(const std::filesystem::path& path, LogFileStart start) {
    LogState& state = State();
    // Closed before the rename, as path may name this very file. If the open below fails, no log
    // file is left in use.
    state.file.reset();
    state.written = 0;
    if (path.empty()) return true;
    if (start == LogFileStart::KeepPreviousRun && IsPlainFileOrMissing(path) &&
        IsPlainFileOrMissing(PreviousRunLog(path))) {
        std::error_code ignored; // no log yet
        std::filesystem::rename(path, PreviousRunLog(path), ignored);
    }
    state.file.reset(OpenPlainFile(path, start == LogFileStart::Append));
    if (!state.file) {
        // Written directly, so it shows even when SetStandardErrorLog has turned the other lines
        // off.
        std::cerr << "log: cannot open log file " << path.string() << '\n';
        return false;
    }
    return true;
}

void SetVerboseLog(bool on) {
    State().verbose = on;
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
    out.precision(kFloatDigits);
    out << value;
    return out.str();
}

} // namespace engine
