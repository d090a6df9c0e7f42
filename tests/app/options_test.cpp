/*
 * Hands argument lists to app::ParseOptions and checks which of two outcomes comes back: options
 * filled in with exitCode empty, or an exitCode with a message. Refused input is a table of cases
 * run through one parameterized test and ends with code 2, while the help and version requests end
 * with code 0. exitCode is asserted before an optional is dereferenced.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, ReadsEveryOption) {
    const auto r = app::ParseOptions({"--headless", "--size",       "720x1280",
                                      "--seed",     "42",           "--data-dir",
                                      "/tmp/d",     "--now",        "2026-12-22 08:30:00",
                                      "--autoplay", "--until",      "12.5",
                                      "--log",      "l.txt",        "--report",
                                      "r.json",     "--screenshot", "s.png",
                                      "--config",   "cfg"});
    // An ASSERT, since the checks below dereference optionals that a refused command line may
    // leave empty.
    ASSERT_FALSE(r.exitCode) << r.message;
    const app::Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.size, (engine::Vec2{720, 1280}));
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(*o.dataDir, "/tmp/d");
    EXPECT_EQ(*o.now, (engine::LocalDateTime{2026, 12, 22, 8, 30, 0}));
    EXPECT_TRUE(o.autoplay);
    EXPECT_DOUBLE_EQ(*o.until, 12.5);
    EXPECT_EQ(*o.reportFile, "r.json");
    EXPECT_EQ(*o.configDir, "cfg");
}

TEST(Options, NowTakesTheFirstAndTheLastSecondTheStoreCanHold) {
    // The refused cases NowYearZero and NowYear10000 lie one second outside these ends: 0000-12-31
    // 23:59:59 is the second before the first, 10000-01-01 00:00:00 the second after the last.
    for (const char* now : {"0001-01-01 00:00:00", "9999-12-31 23:59:59"}) {
        const auto r = app::ParseOptions({"--now", now});
        ASSERT_FALSE(r.exitCode) << r.message;
        EXPECT_EQ(engine::FormatDateTime(*r.options.now), now);
    }
}

TEST(Options, NothingGivenMeansDefaults) {
    const auto r = app::ParseOptions({});
    ASSERT_FALSE(r.exitCode);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.size);
    EXPECT_FALSE(r.options.until);
}

// One refused command line. The name becomes the test's suffix, so it must be unique and made of
// letters, digits or underscores; mentions is text the message must contain.
struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* mentions;
};

class BadOptions : public ::testing::TestWithParam<BadArgs> {};

TEST_P(BadOptions, ExitWithCodeTwoAndSayWhy) {
    const auto r = app::ParseOptions(GetParam().args);
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, 2);
    EXPECT_NE(r.message.find(GetParam().mentions), std::string::npos) << r.message;
}

// The right form is not enough: 0x100 reads as WxH but has a width of zero, and 2026-02-30 looks
// like a date but names no day.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(BadArgs{"SizeNotWxH", {"--size", "big"}, "--size"},
                      BadArgs{"SizeZero", {"--size", "0x100"}, "--size"},
                      BadArgs{"NowNoSuchDay", {"--now", "2026-02-30 10:00:00"}, "--now"},
                      BadArgs{"NowNotADate", {"--now", "yesterday"}, "--now"},
                      BadArgs{"NowYearZero", {"--now", "0000-12-31 23:59:59"}, "--now"},
                      BadArgs{"NowYear10000", {"--now", "10000-01-01 00:00:00"}, "--now"},
                      BadArgs{"UntilNegative", {"--until", "-1"}, "--until"},
                      BadArgs{"SeedNotANumber", {"--seed", "x"}, "--seed"},
                      BadArgs{"ScriptMissing", {"--script", "/nonexistent/s.txt"}, "--script"},
                      BadArgs{"UnknownOption", {"--fly"}, "--fly"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Options, HelpExitsWithZero) {
    const auto r = app::ParseOptions({"--help"});
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, 0);
    EXPECT_NE(r.message.find("--headless"), std::string::npos);
    EXPECT_NE(r.message.find("--version"), std::string::npos);
}

TEST(Options, VersionPrintsTheProjectsVersionAndExitsWithZero) {
    const auto r = app::ParseOptions({"--version"});
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, 0);
    // Adjacent literals join at compile time, so SKYHOP_VERSION has to be a string literal; the
    // match is exact, newline included.
    EXPECT_EQ(r.message, "skyhop " SKYHOP_VERSION "\n");
}

} // namespace
