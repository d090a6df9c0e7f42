// Recordings made with --record by the real binary: replayed with --script they end in the same report, and
// a damaged, cut or foreign recording says what it skips and plays what it can. A failed session keeps its
// recording beside the report.

#include "Run.h"

#include <gtest/gtest.h>

namespace {

using e2e::ReadFile;
using e2e::RunSkyhop;
using e2e::TempDir;

// Plays a session in the real binary with recording on, feeds the recording to a second process as
// its script, and compares what the two leave behind. The processes share nothing but files in the
// fixture's temporary directory, so data flows from script.txt through the recording to the
// reports, played.json and replayed.json. Playing changes the store in place, so a test that needs
// equal reports prepares two equal data folders before it records. The later tests damage the
// recording, change the store or make the session fail, then check the exit code and the printed
// message.
struct ModeCase {
    const char* name;
    int mode;
};

// A purchase, a run steered by a finger, the mouse, arrow keys and tilts, and a pause.
constexpr const char* kSession = "at 0.3 tap Btn_OpenShopWindow\n"
                                 "at 1.5 tap ButtonRight\n"
                                 "at 2.3 tap Btn_BuyNewPlayer\n"
                                 "at 3.0 tap Btn_SwitchPlayer\n"
                                 "at 3.6 tap Btn_CloseShopWindow\n"
                                 "at 4.5 tap Btn_StartGame\n"
                                 "at 6.0 touch down 1 270 700\n"
                                 "at 6.3 touch move 1 200 700\n"
                                 "at 6.6 touch up 1\n"
                                 "at 7.0 key down left\n"
                                 "at 7.4 key up left\n"
                                 "at 7.5 tilt 0.5\n"
                                 "at 8.0 pointer down 300 800\n"
                                 "at 8.2 pointer move 380 790\n"
                                 "at 8.4 pointer up\n"
                                 "at 9.0 key down right\n"
                                 "at 9.6 key up right\n"
                                 "at 10.0 tilt -0.4\n"
                                 "at 11.0 focus lost\n";

class Recording : public ::testing::Test {
protected:
    // The second argument is the body of an SQL value list, so the mode goes in as a bare number.
    // The 20000 coins are there to pay for the purchase in kSession.
    void MakeStore(const std::filesystem::path& data, int mode) {
        e2e::MakeStore(data / "prefs.sqlite3", "('CoinNumber', 20000), ('FirstGame', 1), ('OperationMode', " +
                                                   std::to_string(mode) + ")");
    }
    // Plays the script headless for `seconds`, recording into session.recording; the run's result.
    e2e::RunResult Record(const std::string& script, double seconds, std::vector<std::string> extra = {}) {
        e2e::WriteFile(dir / "script.txt", script);
        // The seed is passed to this run alone. Replay gives none, so equal reports also show that
        // the recording carries it.
        std::vector<std::string> args{"--headless",
                                      "--seed",
                                      "5",
                                      "--data-dir",
                                      (dir / "data").string(),
                                      "--script",
                                      (dir / "script.txt").string(),
                                      "--until",
                                      std::to_string(seconds),
                                      "--record",
                                      recording.string(),
                                      "--report",
                                      (dir / "played.json").string()};
        // Extra options go last, after complete pairs of option and value, so they cannot split a
        // pair.
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSkyhop(args);
    }
    // Gives no seed, length, clock or autoplay option: these have to come from the recording. The
    // data folder is a name inside dir, and replayed.json is overwritten by the next call, so
    // compare it before replaying again.
    e2e::RunResult Replay(const std::filesystem::path& file, const std::string& data = "replay-data") {
        return RunSkyhop({"--headless", "--script", file.string(), "--data-dir", (dir / data).string(),
                          "--report", (dir / "replayed.json").string()});
    }

    // Must stay declared before recording, whose initializer uses it: members are initialized in
    // the order of their declaration.
    TempDir dir;
    std::filesystem::path recording = dir / "session.recording";
};

class ModeRecording : public Recording, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeRecording, ReplaysToTheSameReport) {
    // Both stores are made before the session starts. Copying data afterwards would hand the
    // replay a store with the purchase already in it.
    MakeStore(dir / "data", GetParam().mode);
    MakeStore(dir / "replay-data", GetParam().mode);
    const auto played = Record(kSession, 30);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // Shows that the shop taps had an effect. Without this, two reports of a session that bought
    // nothing would also be equal.
    EXPECT_EQ(e2e::ReadJson(dir / "played.json")["store"]["PlayerHaveState"], "110000");

    const auto replayed = Replay(recording);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    // The files are compared as text, so a difference in any field, in number formatting or in key
    // order fails the test.
    EXPECT_EQ(ReadFile(dir / "replayed.json"), ReadFile(dir / "played.json"));
    // Equal reports are not enough: the replay must also have printed no notice of its own.
    EXPECT_EQ(replayed.output.find("replay:"), std::string::npos) << "nothing differs: " << replayed.output;
}

TEST_P(ModeRecording, AutoplayPlaysAgainInTheReplay) {
    MakeStore(dir / "data", GetParam().mode);
    MakeStore(dir / "replay-data", GetParam().mode);
    // The script file is empty, so the input comes from autoplay alone, for 60 seconds.
    const auto played = Record("", 60, {"--autoplay"});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // Replay does not pass --autoplay, so this line in the recording is what switches it on again.
    // The newlines on both sides require a line of its own.
    EXPECT_NE(ReadFile(recording).find("\nautoplay\n"), std::string::npos);
    const auto replayed = Replay(recording);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(ReadFile(dir / "replayed.json"), ReadFile(dir / "played.json"));
}

// The numbers are the stored OperationMode values. The names become part of the test names, so
// they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Modes, ModeRecording,
                         ::testing::Values(ModeCase{"Sliding", 110}, ModeCase{"Tilt", 101},
                                           ModeCase{"Keys", 111}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recording, HoldsTheHeaderAndEveryFrame) {
    // A fixed clock makes the header's clock line predictable. No store is made here, so the mode
    // in the header is the default one.
    const auto played =
        Record("at 0.5 tap Btn_OpenSettingWindow\nat 1 quit\n", 10, {"--now", "2026-05-01 09:00:00"});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string text = ReadFile(recording);
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test. The expected text stops after "store " because what follows is not fixed here.
    EXPECT_EQ(text.rfind("skyhop-recording 1\nversion " SKYHOP_VERSION
                         "\nseed 5\nsize 1080x1920\nmode sliding\n"
                         "clock 2026-05-01 09:00:00\nconfig \"\"\nstore ",
                         0),
              0u)
        << text;
    const long frames = e2e::ReadJson(dir / "played.json")["frames"];
    // Neighbouring frame lines share a newline, so the search moves on by one character and not by
    // the pattern's length. In "\nframe\nframe\n" the matches start at 0 and 6; a step of 7 would
    // miss the second. A frame line that carries a step is not counted, so the equality below also
    // requires bare ones.
    std::size_t frameLines = 0;
    for (std::size_t at = text.find("\nframe\n"); at != std::string::npos;
         at = text.find("\nframe\n", at + 1))
        ++frameLines;
    EXPECT_EQ(static_cast<long>(frameLines), frames);
    EXPECT_NE(text.find("\nmouse down "), std::string::npos) << "the tap's press, in screen pixels";
    // The quit belongs to a last frame of its own, and the closing remark comes after that frame.
    EXPECT_NE(text.find("\nquit\nframe\n# ended: quit after"), std::string::npos)
        << text.substr(text.size() - 200);
}

// Each damage is named by its line; what came before it plays.
struct DamageCase {
    const char* name;
    const char* from; // replaced in the recording
    // Replaces the text in from. When cut is set, it is also the last thing in the file.
    const char* to;
    bool cut; // the recording ends where the damage does
    // In the cases below, 2 goes with a line that cannot be accepted, and 0 with a cut line or
    // another version, which are reported without failing the run.
    int exitCode;
    const char* said;
};

class DamagedRecording : public Recording, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedRecording, SaysWhatItSkipsAndPlaysWhatItCan) {
    MakeStore(dir / "data", 110);
    MakeStore(dir / "replay-data", 110);
    ASSERT_EQ(Record(kSession, 15).exitCode, 0);
    std::string text = ReadFile(recording);
    // Finds the first occurrence. The patterns for input lines begin with a newline, so they match
    // at the start of a line and not inside one.
    const std::size_t at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    // The end is measured with the replacement's length, since the text has already changed. For
    // "\ntouch mo" the file keeps 9 characters from the position found and has no final newline.
    if (GetParam().cut) text.resize(at + std::string(GetParam().to).size());
    e2e::WriteFile(dir / "damaged.recording", text);
    const auto replayed = Replay(dir / "damaged.recording");
    EXPECT_EQ(replayed.exitCode, GetParam().exitCode) << replayed.output;
    EXPECT_NE(replayed.output.find(GetParam().said), std::string::npos) << replayed.output;
    // The report is written even when the exit code is 2, and its frame count shows that the
    // replay got past the header.
    EXPECT_GT(e2e::ReadJson(dir / "replayed.json")["frames"].get<int>(), 0) << "what came before played";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRecording,
    ::testing::Values(DamageCase{"UnreadableLine", "\ntouch up ", "\ntouch sideways ", false, 2,
                                 "touch action must be down"},
                      DamageCase{"StepOutOfRange", "\nfocus move left\nframe\n",
                                 "\nfocus move left\nframe -1\n", false, 2, "a frame's step must be seconds"},
                      DamageCase{"CutInsideALine", "\ntouch move ", "\ntouch mo", true, 0,
                                 "the line is cut short"},
                      DamageCase{"AnotherVersion", "version " SKYHOP_VERSION "\n", "version 0.0.1\n", false,
                                 0, "recorded by skyhop 0.0.1, this is " SKYHOP_VERSION}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recording, AnotherStoreIsSaidAndItsCopyReplaysExactly) {
    MakeStore(dir / "data", 110);
    // Copied before recording, because the session itself changes data.
    std::filesystem::copy(dir / "data", dir / "copy", std::filesystem::copy_options::recursive);
    ASSERT_EQ(Record(kSession, 15).exitCode, 0);
    // Nothing has created this folder, so the replay starts without the stored mode and coins. The
    // difference is reported, but the exit code stays 0.
    auto replayed = Replay(recording, "fresh");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("the store differs from the one the session started with"),
              std::string::npos)
        << replayed.output;
    replayed = Replay(recording, "copy");
    EXPECT_EQ(replayed.output.find("the store differs"), std::string::npos) << replayed.output;
    // Reads the report of the second replay, which has overwritten that of the first.
    EXPECT_EQ(ReadFile(dir / "replayed.json"), ReadFile(dir / "played.json"));
}

// Without --record a session records beside its report, and keeps it only when it fails.
TEST_F(Recording, AFailedSessionKeepsItsRecordingBesideTheReport) {
    // Passes no --record. The recording's expected name is the report's with the extension
    // changed: report.json gives report.recording.
    const auto run = [this](const std::string& script) {
        e2e::WriteFile(dir / "script.txt", script);
        return RunSkyhop({"--headless", "--data-dir", (dir / "data").string(), "--script",
                          (dir / "script.txt").string(), "--report", (dir / "report.json").string()});
    };
    // The successful run comes first, while no earlier recording can be lying in the folder.
    EXPECT_EQ(run("at 0.5 quit\n").exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "report.recording")) << "kept only after a failure";

    const auto failed = run("at 0.5 tap Btn_NoSuchButton\n");
    EXPECT_EQ(failed.exitCode, 3) << failed.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "report.recording"));
    EXPECT_NE(failed.output.find("kept in " + (dir / "report.recording").string()), std::string::npos)
        << failed.output;
    EXPECT_NE(ReadFile(dir / "report.recording").find("# ended: script error after "), std::string::npos);
}

TEST_F(Recording, AFatalSignalEndsTheRecordingAndKeepsIt) {
    // timeout sends SIGSEGV after 3 seconds, and --preserve-status hands on the game's own exit
    // status in place of timeout's. The distant --until keeps the game from ending by itself
    // before that.
    const auto killed = RunSkyhop({"--headless", "--autoplay", "--until", "100000", "--data-dir",
                                   (dir / "data").string(), "--report", (dir / "report.json").string()},
                                  {"timeout --preserve-status -s SEGV 3"});
    EXPECT_NE(killed.exitCode, 0);
    EXPECT_NE(
        killed.output.find("the recording of this session is kept in " + (dir / "report.recording").string()),
        std::string::npos)
        << killed.output;
    const std::string text = ReadFile(dir / "report.recording");
    // The closing remark must follow a complete frame line, so the signal leaves no half-written
    // line before it. SIGSEGV is signal 11.
    EXPECT_NE(text.find("\nframe\n# ended: fatal signal 11\n"), std::string::npos)
        << text.substr(text.size() - 100);
    // Every frame before the signal replays.
    EXPECT_EQ(Replay(dir / "report.recording", "fresh").exitCode, 0);
}

} // namespace
