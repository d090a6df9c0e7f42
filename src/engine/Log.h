#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The game's diagnostic lines: one UTF-8 line per call to the log file, and to standard error only when the
// log is verbose (--verbose).
void Log(std::string_view text);
// The text followed by the number (a float as FormatFloat writes it), put together without the heap, for the
// lines the game writes while it plays.
void Log(std::string_view text, int number);
void Log(std::string_view text, float number);
// A line meant for the player too (something went wrong or is missing): to the log file and to standard
// error.
void Warn(std::string_view text);

// The most a log file takes in one run; past it one closing line says so and the rest goes unwritten there.
inline constexpr std::uintmax_t kLogFileLimit = 1024 * 1024;

// How a log file is opened: the game's own log starts afresh each run and keeps the run before beside it;
// one the user names is added to.
enum class LogFileStart { KeepPreviousRun, Append };

// Writes every following line to this file too. A link or anything but a plain file is refused, so nothing
// is written outside the folder the file is named in. An empty path stops writing to a file. Returns false
// (after one line on standard error) when the file cannot be opened.
bool SetLogFile(const std::filesystem::path& path, LogFileStart start = LogFileStart::Append);
// Where the previous run's log goes when a new one starts with KeepPreviousRun: "skyhop.log" ->
// "skyhop.previous.log".
std::filesystem::path PreviousRunLog(const std::filesystem::path& log);

// Whether the diagnostic lines go to standard error too (off by default).
void SetVerboseLog(bool on);
// Whether anything goes to standard error (on by default); a benchmark turns it off to keep its output to
// figures.
void SetStandardErrorLog(bool on);

// Lets tests and tools see the lines; the sink gets each line without its newline.
using LogSink = void (*)(std::string_view line, void* context);
void SetLogSink(LogSink sink, void* context);

// Text form of a float the way the game's diagnostic lines show values ("1.1", "15", "2.5").
std::string FormatFloat(float value);

} // namespace engine
