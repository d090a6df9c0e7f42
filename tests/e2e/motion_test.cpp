#include "Run.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using e2e::RunSkyhop;
using e2e::TempDir;

// Reduced motion stills what is only for show (here the game-over shake of the camera and the windows'
// slides); the rules and their timings stay, so seeded runs with it on play the very same as with it off.
TEST(ReducedMotion, SeededRunsPlayTheSameWithItOnAndOff) {
    const TempDir dir;
    // A run left to fall, lost within a minute, and the next one.
    e2e::WriteFile(dir / "runs.txt", "at 0.2 tap Btn_StartGame\nat 70 tap Btn_RestartGame\n");
    nlohmann::json reports[2];
    for (const int reduce : {0, 1}) {
        const std::filesystem::path data = dir / ("data" + std::to_string(reduce));
        e2e::MakeStore(data / "prefs.sqlite3",
                       "('FirstGame', 1), ('ReduceMotion', " + std::to_string(reduce) + ")");
        const std::filesystem::path report = dir / ("report" + std::to_string(reduce) + ".json");
        const e2e::RunResult run = RunSkyhop({"--headless", "--seed", "7", "--until", "100", "--now",
                                              "2026-05-01 09:00:00", "--script", (dir / "runs.txt").string(),
                                              "--data-dir", data.string(), "--report", report.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        reports[reduce] = e2e::ReadJson(report);
        reports[reduce]["store"].erase("ReduceMotion");
    }
    EXPECT_EQ(reports[0]["runs"], 2);
    EXPECT_EQ(reports[0], reports[1]);
}

} // namespace
