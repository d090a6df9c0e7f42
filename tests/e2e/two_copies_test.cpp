// Two copies of the real binary on one data folder, run side by side: each has read the store before the
// other changes it, then each changes it. Whatever the second copy does, the file keeps what the first one
// did, and the second one says that it does not save.

#include "Run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using e2e::TempDir;
using nlohmann::json;

namespace {

constexpr int kPatienceMs = 120'000;

// The real binary, running until it ends, its standard output and error in a file.
class Copy {
public:
    Copy(const std::vector<std::string>& args, const std::filesystem::path& output) : output_(output) {
        std::vector<std::string> argv{SKYHOP_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& arg : argv)
            raw.push_back(arg.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int failed = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) throw std::runtime_error("cannot start " + argv[0]);
    }
    ~Copy() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    pid_t Pid() const { return pid_; }
    // The exit code, or -1 for a copy that did not end by itself.
    int Wait() {
        int status = 0;
        waitpid(std::exchange(pid_, 0), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const { return e2e::ReadFile(output_); }

private:
    pid_t pid_ = 0;
    std::filesystem::path output_;
};

// A named pipe that a copy's script saves a screenshot into: the copy stops there until the test lets it go
// on, so two copies take their steps in an order the test sets.
class Gate {
public:
    explicit Gate(std::filesystem::path path) : path_(std::move(path)) {
        if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path_.string());
    }
    ~Gate() {
        if (reader_ >= 0) close(reader_);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    std::string Line(double at) const {
        return "at " + std::to_string(at) + " screenshot " + path_.string() + "\n";
    }

    // Waits for the copy to start saving into the pipe, and holds it there.
    bool Reached(const Copy& copy) {
        reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        pollfd ready{reader_, POLLIN, 0};
        if (reader_ < 0 || poll(&ready, 1, kPatienceMs) != 1) return false;
        kill(copy.Pid(), SIGSTOP);
        return true;
    }
    // Lets the copy finish its screenshot and go on.
    void Release(const Copy& copy) {
        kill(copy.Pid(), SIGCONT);
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(reader_, buffer, sizeof buffer);
            if (got == 0) break;
            if (got < 0 && errno != EAGAIN) break;
            pollfd more{reader_, POLLIN, 0};
            if (got < 0 && poll(&more, 1, kPatienceMs) != 1) break;
        }
        close(std::exchange(reader_, -1));
    }

private:
    std::filesystem::path path_;
    int reader_ = -1;
};

const std::string kOpenShop = "at 0.3 tap Btn_OpenShopWindow\n";
const std::string kClaim = "at 0.3 tap Btn_OpenRewardWindow\nat 0.9 tap Btn_ReviceButtonBtn\n";

std::string Unlocked() {
    const std::string code = e2e::ReadJson(SKYHOP_BUILD_ASSETS "/config/game.json")["TestUI"]["accessCode"];
    return "at 0.3 tap Btn_OpenSettingWindow\nat 1.1 tap Btn_OpenDevoloperInterface\nat 1.3 tap TestUI/pass\n"
           "at 1.5 text " +
           code + "\nat 1.7 tap Btn_DuiBiPassWord\n";
}

// One copy's part: its script's steps and the options it runs with.
struct Step {
    std::string script;
    std::vector<std::string> options;
};

struct TwoCopiesCase {
    const char* name;
    const char* stored; // the rows the store starts with
    Step first;
    Step second;
    double firstEnds; // the first copy's frame time after its step
    json kept;        // what the file holds at the end: the first copy's values
};

void PrintTo(const TwoCopiesCase& c, std::ostream* out) {
    *out << c.name;
}

class TwoCopyRun : public ::testing::Test {
protected:
    std::vector<std::string> Args(const std::string& name, const Step& step,
                                  const std::string& script) const {
        e2e::WriteFile(dir / (name + ".txt"), script);
        std::vector<std::string> args{"--headless",
                                      "--data-dir",
                                      data.string(),
                                      "--report",
                                      Report(name),
                                      "--script",
                                      (dir / (name + ".txt")).string()};
        args.insert(args.end(), step.options.begin(), step.options.end());
        return args;
    }
    std::string Report(const std::string& name) const { return (dir / (name + ".json")).string(); }
    json StoreAtTheEnd() {
        const auto read = e2e::RunSkyhop(
            {"--headless", "--data-dir", data.string(), "--until", "0.05", "--report", Report("after")});
        EXPECT_EQ(read.exitCode, 0) << read.output;
        return e2e::ReadJson(Report("after"))["store"];
    }

    TempDir dir;
    std::filesystem::path data = dir / "data";
};

class TwoCopies : public TwoCopyRun, public ::testing::WithParamInterface<TwoCopiesCase> {};

// The first copy holds the folder from its start; the second reads the store while the first waits, the
// first then takes its step and waits again, and the second takes its own and ends.
TEST_P(TwoCopies, TheFileKeepsTheFirstCopysProgressAndTheSecondSaysItDoesNotSave) {
    const TwoCopiesCase& c = GetParam();
    e2e::MakeStore(data / "prefs.sqlite3", c.stored);
    Gate firstStarted(dir / "first-started.png");
    Gate firstDone(dir / "first-done.png");
    Gate secondStarted(dir / "second-started.png");

    Copy first(Args("first", c.first,
                    firstStarted.Line(0.1) + c.first.script + firstDone.Line(c.firstEnds) + "at " +
                        std::to_string(c.firstEnds + 0.1) + " quit\n"),
               dir / "first.out");
    ASSERT_TRUE(firstStarted.Reached(first)) << first.Output();
    Copy second(Args("second", c.second, secondStarted.Line(0.1) + c.second.script + "at 6 quit\n"),
                dir / "second.out");
    ASSERT_TRUE(secondStarted.Reached(second)) << second.Output();
    firstStarted.Release(first);
    ASSERT_TRUE(firstDone.Reached(first)) << first.Output();
    secondStarted.Release(second);
    EXPECT_EQ(second.Wait(), 0) << second.Output();
    firstDone.Release(first);
    EXPECT_EQ(first.Wait(), 0) << first.Output();

    json stored = StoreAtTheEnd();
    RecordProperty("stored at the end", stored.dump());
    for (const auto& [key, value] : c.kept.items())
        EXPECT_EQ(stored[key], value) << key << " in " << stored;
    EXPECT_NE(second.Output().find("in use by another copy of the game; using its values, but progress will "
                                   "not be saved"),
              std::string::npos)
        << second.Output();
    EXPECT_EQ(first.Output().find("another copy"), std::string::npos) << first.Output();
}

// Unsteered runs that end on their own, the first copy's with the higher score (seeds 7 and 5 score 32 and
// 9).
TEST_F(TwoCopyRun, ARunInEachKeepsTheFirstCopysBest) {
    e2e::MakeStore(data / "prefs.sqlite3", "('FirstGame', 1)");
    Gate firstStarted(dir / "first-started.png");
    Gate firstDone(dir / "first-done.png");
    Gate secondStarted(dir / "second-started.png");
    const std::string run = "at 0.3 tap Btn_StartGame\n";

    Copy first(Args("first", {"", {"--seed", "7"}},
                    firstStarted.Line(0.1) + run + firstDone.Line(30) + "at 30.1 quit\n"),
               dir / "first.out");
    ASSERT_TRUE(firstStarted.Reached(first)) << first.Output();
    Copy second(Args("second", {"", {"--seed", "5"}}, secondStarted.Line(0.1) + run + "at 12 quit\n"),
                dir / "second.out");
    ASSERT_TRUE(secondStarted.Reached(second)) << second.Output();
    firstStarted.Release(first);
    ASSERT_TRUE(firstDone.Reached(first)) << first.Output();
    secondStarted.Release(second);
    EXPECT_EQ(second.Wait(), 0) << second.Output();
    firstDone.Release(first);
    EXPECT_EQ(first.Wait(), 0) << first.Output();

    const json firstReport = e2e::ReadJson(Report("first"));
    const json secondReport = e2e::ReadJson(Report("second"));
    ASSERT_EQ(firstReport["state"], "Over");
    ASSERT_EQ(secondReport["state"], "Over");
    ASSERT_GT(firstReport["best"], secondReport["best"]);
    const json stored = StoreAtTheEnd();
    RecordProperty("stored at the end", stored.dump());
    EXPECT_EQ(stored["BestScore"], firstReport["best"]) << stored;
    EXPECT_EQ(stored["CoinNumber"], firstReport["coins"]) << stored;
    EXPECT_NE(second.Output().find("progress will not be saved"), std::string::npos) << second.Output();
}

const std::string kToGhost = "at 1.5 tap ButtonRight\nat 1.9 tap ButtonRight\nat 2.3 tap ButtonRight\n"
                             "at 2.7 tap ButtonRight\nat 3.1 tap ButtonRight\nat 3.9 tap Btn_BuyNewPlayer\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoCopies,
    ::testing::Values(
        TwoCopiesCase{"APurchaseInEach",
                      "('CoinNumber', 20000)",
                      {kOpenShop + "at 1.5 tap ButtonRight\nat 2.3 tap Btn_BuyNewPlayer\n", {}},
                      {kOpenShop + kToGhost, {}},
                      3,
                      {{"CoinNumber", 20000 - 16888}, {"PlayerHaveState", "110000"}}},
        // The second copy, started the next morning (47 hours after the last claim), claims the same day
        // of the cycle again.
        TwoCopiesCase{"BothClaiming",
                      "('CoinNumber', 1000), ('lastSignIndex', 1), ('SignDataPrefs', '2026-05-01 09:00:00')",
                      {kClaim, {"--now", "2026-05-02 09:00:00"}},
                      {kClaim, {"--now", "2026-05-03 08:00:00"}},
                      1.5,
                      {{"CoinNumber", 1120}, {"lastSignIndex", 2}, {"SignDataPrefs", "2026-05-02 09:00:00"}}},
        TwoCopiesCase{"BothTakingTheGift",
                      "('CoinNumber', 20000)",
                      {Unlocked() + "at 1.9 tap Btn_RewardCoin\nat 2.1 tap Btn_AddCoin\n", {}},
                      {Unlocked() + "at 1.9 tap Btn_RewardCoin\n", {}},
                      2.5,
                      {{"CoinNumber", 20000 + 500 + 1688}, {"DevoloperInterfaceReward", 1}}},
        TwoCopiesCase{"OneDeletingAllData",
                      "('CoinNumber', 20000)",
                      {kOpenShop + "at 1.5 tap ButtonRight\nat 2.3 tap Btn_BuyNewPlayer\n", {}},
                      {Unlocked() + "at 1.9 tap Btn_DeleteAllKey\n", {}},
                      3,
                      {{"CoinNumber", 20000 - 16888}, {"PlayerHaveState", "110000"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
