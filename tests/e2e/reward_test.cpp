// The daily sign-in through the real binary, with the clock given by --now: a week of claims in a week of
// launches, and a claim killed part-way.

#include "Run.h"

#include <gtest/gtest.h>
#include <string>

using e2e::RunSkyhop;
using e2e::TempDir;
using nlohmann::json;

namespace {

const std::string kClaim = "at 0.2 tap Btn_OpenRewardWindow\nat 0.8 tap Btn_ReviceButtonBtn\n";

class RewardRun : public ::testing::Test {
protected:
    std::vector<std::string> Args(const std::string& now, const std::string& script) const {
        e2e::WriteFile(dir / "script.txt", script);
        return {"--headless",
                "--now",
                now,
                "--data-dir",
                (dir / "data").string(),
                "--report",
                (dir / "report.json").string(),
                "--script",
                (dir / "script.txt").string()};
    }
    e2e::RunResult Run(const std::string& now, const std::string& script) {
        return RunSkyhop(Args(now, script));
    }
    json Stored() const { return e2e::ReadJson(dir / "report.json")["store"]; }

    TempDir dir;
};

TEST_F(RewardRun, SevenClaimsOnSevenDaysInSevenLaunchesAddExactly1690) {
    for (int day = 1; day <= 7; ++day) {
        const auto result = Run("2026-05-0" + std::to_string(day) + " 09:00:00", kClaim + "at 1.2 quit\n");
        ASSERT_EQ(result.exitCode, 0) << "day " << day << ": " << result.output;
        EXPECT_EQ(Stored()["lastSignIndex"], day);
    }
    json stored = Stored();
    EXPECT_EQ(stored["CoinNumber"], 500 + 1690);
    EXPECT_EQ(stored["SignDataPrefs"], "2026-05-07 09:00:00");

    auto result = Run("2026-05-07 21:00:00", kClaim);
    EXPECT_EQ(result.exitCode, 3) << "no claim a second time the same day: " << result.output;

    result = Run("2026-05-08 09:00:00", kClaim + "at 1.2 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    stored = Stored();
    EXPECT_EQ(stored["lastSignIndex"], 1) << "the cycle starts again";
    EXPECT_EQ(stored["CoinNumber"], 500 + 1690 + 100);
}

// However late in the claim the program dies, the balance, the count and the date are all old or all new.
TEST_F(RewardRun, AKilledClaimLeavesTheOldOrTheNewThreeValues) {
    int old = 0;
    int claimed = 0;
    // Headless frames run as fast as the machine allows: the claim comes a fraction of a second after
    // start-up, and the run would go on for seconds.
    for (const char* delay : {"0.04", "0.08", "0.11", "0.14", "0.17", "0.2", "0.23", "0.26", "0.3", "0.4"}) {
        std::filesystem::remove_all(dir / "data");
        const auto killed = e2e::RunProgram("timeout", [&] {
            std::vector<std::string> args{"-s", "KILL", delay, SKYHOP_BINARY};
            const auto game = Args("2026-05-01 09:00:00", kClaim + "at 600 quit\n");
            args.insert(args.end(), game.begin(), game.end());
            return args;
        }());
        ASSERT_NE(killed.exitCode, 0) << "killed after " << delay << " s";
        const auto read = RunSkyhop({"--headless", "--data-dir", (dir / "data").string(), "--until", "0.05",
                                     "--report", (dir / "report.json").string()});
        ASSERT_EQ(read.exitCode, 0) << read.output;
        const json stored = Stored();
        if (!stored.contains("lastSignIndex")) {
            EXPECT_FALSE(stored.contains("CoinNumber")) << stored;
            EXPECT_FALSE(stored.contains("SignDataPrefs")) << stored;
            ++old;
            continue;
        }
        EXPECT_EQ(stored["lastSignIndex"], 1) << stored;
        EXPECT_EQ(stored["CoinNumber"], 600) << stored;
        EXPECT_EQ(stored["SignDataPrefs"], "2026-05-01 09:00:00") << stored;
        ++claimed;
    }
    RecordProperty("killed before the claim", old);
    RecordProperty("killed after it", claimed);
}

// The last second of year 9999 is claimed as itself, so the next launch reads the claim back and offers
// nothing; a year 0 is no date at all.
TEST_F(RewardRun, TheLastSecondOf9999IsStoredAsItselfAndYearZeroIsRefused) {
    // Opened two seconds after launch, when the clock would read a year 10000.
    auto result = Run("9999-12-31 23:59:59",
                      "at 2.2 tap Btn_OpenRewardWindow\nat 2.8 tap Btn_ReviceButtonBtn\nat 3.2 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Stored()["SignDataPrefs"], "9999-12-31 23:59:59");
    result = Run("9999-12-31 23:59:59", kClaim);
    EXPECT_EQ(result.exitCode, 3) << "claimed already: " << result.output;
    EXPECT_EQ(Stored()["lastSignIndex"], 1);

    result = Run("0000-12-31 09:00:00", kClaim);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("--now"), std::string::npos) << result.output;
}

} // namespace
