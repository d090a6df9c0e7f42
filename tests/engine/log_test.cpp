#include "engine/Log.h"

#include <climits>
#include <gtest/gtest.h>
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

} // namespace
