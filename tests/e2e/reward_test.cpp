// The daily sign-in through the real binary, with the clock given by --now: a week of claims in a week of
// launches, and a claim killed part-way.

#include "Run.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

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
// The kills follow the game's own log lines, whatever the build's speed: at start-up, when the window shows
// the day on offer and when the claim's line is written, each at once and a little later. The script never
// ends by itself, so every launch is killed.
TEST_F(RewardRun, AKilledClaimLeavesTheOldOrTheNewThreeValues) {
    int old = 0;
    int claimed = 0;
    for (const char* event : {"本次屏幕宽度为", "今天是第0", "签到成功"}) {
        for (const char* delay : {"0", "0.01", "0.03"}) {
            SCOPED_TRACE(std::string(event) + " + " + delay + " s");
            std::filesystem::remove_all(dir / "data");
            std::filesystem::remove(dir / "game.log");
            std::string game = "'" SKYHOP_BINARY "'";
            for (const std::string& arg : Args("2026-05-01 09:00:00", kClaim + "at 1000000 quit\n"))
                game += " '" + arg + "'";
            const std::string log = (dir / "game.log").string();
            // Waits for the line (a minute at most), then kills; exit 3: the game ended first, 4: it was not
            // killed, 5: the line never came.
            e2e::WriteFile(dir / "kill.sh",
                           game + " --log '" + log + "' >/dev/null 2>&1 &\npid=$!\ntries=0\n" +
                               "until grep -q '" + event + "' '" + log + "' 2>/dev/null; do\n" +
                               "  kill -0 $pid 2>/dev/null || exit 3\n" + "  tries=$((tries + 1))\n" +
                               "  [ $tries -lt 30000 ] || { kill -KILL $pid; exit 5; }\n" +
                               "  sleep 0.002\ndone\nsleep " + delay +
                               "\nkill -KILL $pid\nwait $pid\n[ $? -eq 137 ] || exit 4\n");
            const int status = std::system(("sh " + (dir / "kill.sh").string()).c_str());
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the kill script's exit: " << status;
            const auto read = RunSkyhop({"--headless", "--data-dir", (dir / "data").string(), "--until",
                                         "0.05", "--report", (dir / "report.json").string()});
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
    }
    EXPECT_GT(claimed, 0) << "the kills after the claim's line find it made";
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
