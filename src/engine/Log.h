#pragma once

#include <string>
#include <string_view>

namespace engine {

// One UTF-8 line per call to standard error and, once a file is set, to that file too.
void Log(std::string_view text);
// The text followed by the number (a float as FormatFloat writes it), put together without the heap, for the
// lines the game writes while it plays.
void Log(std::string_view text, int number);
void Log(std::string_view text, float number);

// Also write every following line to this file (appended). An empty path stops writing to a file.
// Returns false (after one line on standard error) when the file cannot be opened.
bool SetLogFile(const std::string& path);

// Whether lines go to standard error (on by default); a benchmark turns it off to keep its output to figures.
void SetStandardErrorLog(bool on);

// Lets tests and tools see the lines; the sink gets each line without its newline.
using LogSink = void (*)(std::string_view line, void* context);
void SetLogSink(LogSink sink, void* context);

// Text form of a float the way the game's diagnostic lines show values ("1.1", "15", "2.5").
std::string FormatFloat(float value);

} // namespace engine
