#include "engine/Log.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kText = "当前敌人概率为 ";

// Keeps the lines logged while it lives.
class LogLines {
public:
    LogLines() {
        engine::SetStandardErrorLog(false);
        engine::SetLogSink(
            [](std::string_view line, void* self) { static_cast<LogLines*>(self)->lines.emplace_back(line); },
            this);
    }
    ~LogLines() {
        engine::SetLogSink(nullptr, nullptr);
        engine::SetStandardErrorLog(true);
    }
    std::vector<std::string> lines;
};

// The line logged with the number is the text followed by `written`, the number as the string-built line had
// it.
template <class Number> void ExpectLineEndsWith(Number value, const std::string& written) {
    SCOPED_TRACE(written);
    LogLines log;
    engine::Log(kText, value);
    // Put together piece by piece, which GCC 12's release build does not warn about.
    std::string built(kText);
    built += written;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], built);
}

TEST(LogWithNumber, ANumberReadsAsInTheLineBuiltWithFormatFloatOrToString) {
    for (const float value : {4.0f, 50.0f, 1.1f, 0.35f, 1.0f / 3, -2.5f, 1e-5f, 123456789.0f, 3e20f, 0.0f})
        ExpectLineEndsWith(value, engine::FormatFloat(value));
    for (const int value : {0, 7, -12, INT_MAX, INT_MIN})
        ExpectLineEndsWith(value, std::to_string(value));
}

TEST(LogWithNumber, ATextTooLongForTheLineIsCutAndKeepsItsNumber) {
    LogLines log;
    const std::string text(1000, 'x');
    engine::Log(text, INT_MIN);
    ASSERT_EQ(log.lines.size(), 1u);
    std::string ending = "x";
    ending += std::to_string(INT_MIN);
    EXPECT_TRUE(log.lines[0].ends_with(ending));
    EXPECT_LT(log.lines[0].size(), text.size());
}

class LogFile : public ::testing::Test {
protected:
    LogFile() {
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() / ("skyhop-log-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        engine::SetStandardErrorLog(false);
    }
    ~LogFile() override {
        engine::SetLogFile({});
        engine::SetStandardErrorLog(true);
        std::filesystem::remove_all(folder);
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder;
};

// However long a run, its log file stays within the limit, and says where it stopped.
TEST_F(LogFile, StopsAtItsLimitWithOneClosingLine) {
    const std::filesystem::path log = folder / "skyhop.log";
    ASSERT_TRUE(engine::SetLogFile(log, engine::LogFileStart::KeepPreviousRun));
    const std::string line(1000, 'x');
    for (std::uintmax_t written = 0; written < 3 * engine::kLogFileLimit; written += line.size())
        engine::Log(line);
    engine::SetLogFile({});
    const std::string text = Read(log);
    EXPECT_LE(text.size(), engine::kLogFileLimit + 200);
    EXPECT_GT(text.size(), engine::kLogFileLimit - 2 * line.size());
    EXPECT_TRUE(text.ends_with("(--verbose shows them on standard error)\n"))
        << text.substr(text.size() - 200);
}

// A new run keeps the one before and drops the one before that; a link in the log's place is not followed.
TEST_F(LogFile, KeepsTheRunBeforeAndFollowsNoLink) {
    const std::filesystem::path log = folder / "skyhop.log";
    for (const char* run : {"first", "second", "third"}) {
        ASSERT_TRUE(engine::SetLogFile(log, engine::LogFileStart::KeepPreviousRun));
        engine::Log(run);
    }
    engine::SetLogFile({});
    EXPECT_EQ(Read(log), "third\n");
    EXPECT_EQ(Read(engine::PreviousRunLog(log)), "second\n");
    EXPECT_EQ(engine::PreviousRunLog(log).filename(), "skyhop.previous.log");

    const std::filesystem::path outside = folder / "outside.txt";
    std::ofstream(outside) << "keep\n";
    std::filesystem::remove(log);
    std::filesystem::create_symlink(outside, log);
    EXPECT_FALSE(engine::SetLogFile(log, engine::LogFileStart::KeepPreviousRun));
    engine::Log("not here");
    EXPECT_EQ(Read(outside), "keep\n");
    EXPECT_TRUE(std::filesystem::is_symlink(log));
}

} // namespace
