// The command line as the README tells a new user to use it: its messages, --help, the start-up output and
// ./play.

#include "Run.h"

#include <gtest/gtest.h>

using e2e::RunSkyhop;
using e2e::TempDir;

namespace {

// One command line the game must refuse. The name becomes the last part of the test's name, so it
// has to be unique in the suite and made of letters, digits or underscores.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    std::string message; // the whole first line
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

// Each refusal is an exit code of 2 and a first output line that matches to the letter. The data
// folder is added to a copy of the case's arguments, so the cases list only what is wrong and a
// run that got further than it should would still write to the temporary folder.
TEST_P(Refusals, ExitTwoWithOneShortLine) {
    TempDir dir;
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    const auto result = RunSkyhop(args);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    // With no newline in the output, find gives npos and substr takes the whole text, so a message
    // without a line end passes too. Equality, not a search, means nothing may be printed ahead of
    // the message.
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')), GetParam().message) << result.output;
}

// The messages spell out the limits, so a changed limit has to be changed here as well. The size
// cases take one value beyond each end: 20000x20000 against the largest 16384x16384, and 1x1
// against the smallest 100x100.
INSTANTIATE_TEST_SUITE_P(
    Messages, Refusals,
    ::testing::Values(
        Refusal{"NegativeUntil", {"--until", "-1"}, "--until: expected seconds from 0 to 10000000, not '-1'"},
        Refusal{"HeadlessTooLarge",
                {"--headless", "--size", "20000x20000"},
                "--size: 20000x20000 is too large; the largest size is 16384x16384"},
        Refusal{"TooSmall",
                {"--headless", "--size", "1x1"},
                "--size: 1x1 is too small; the smallest size is 100x100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Help, NamesTheDefaultStoreFolderOnThisSystemAndEachPlatform) {
    // A fixed XDG_DATA_HOME makes the printed folder the same on every machine, whatever the
    // tester's own environment holds.
    const auto result = RunSkyhop({"--help"}, {"XDG_DATA_HOME=/tmp/skyhop-help-data"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("--list-controls"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("per-user data folder: /tmp/skyhop-help-data/SkyHop/SkyHop/"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("macOS ~/Library/Application Support/SkyHop/SkyHop/"), std::string::npos);

    e2e::TempDir home;
    // XDG_DATA_HOME has to be unset here, as the help would otherwise print that folder, as in the
    // run above, and HOME would not be tried. The expected text ends in a newline, so nothing may
    // follow the folder on its line.
    const auto underHome = RunSkyhop({"--help"}, {"env -u XDG_DATA_HOME HOME=" + home.Path().string()});
    EXPECT_NE(underHome.output.find("per-user data folder: ~/.local/share/SkyHop/SkyHop/\n"),
              std::string::npos)
        << "the home folder shows as ~, the same for every reader of the man page: " << underHome.output;
    EXPECT_NE(result.output.find("Windows %APPDATA%\\SkyHop\\SkyHop\\"), std::string::npos);
}

// A player's plain launch from a terminal with no display: what it does and how to get a window, and nothing
// of the log.
TEST(StartUp, WithoutADisplayPrintsOnlyTheGamesLines) {
    TempDir dir;
    // No display, no session: SDL's video probe would have Wayland complain about XDG_RUNTIME_DIR.
    const auto result =
        e2e::RunProgram(SKYHOP_BINARY, {"--data-dir", (dir / "data").string()},
                        {"env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR"});
    // Having no display is no error: the run falls back to headless and still ends with 0.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The whole output is compared, so one stray line from SDL or from the log fails the test. No
    // --until is passed; the 10 s in the message are the fallback's own.
    EXPECT_EQ(result.output,
              "skyhop: no display available: running headless for 10 s, with no window and no sound (for a "
              "window, start it in a desktop session, where DISPLAY or WAYLAND_DISPLAY is set)\n"
              "skyhop: the headless run is over; nothing was shown\n");
}

// The game's diagnostic lines (the first: the screen's width) go word for word to skyhop.log in the data
// folder, the run before kept beside it, and to standard error only with --verbose; warnings show anyway.
TEST(Log, GoesToTheDataFolderAndToStandardErrorOnlyWithVerbose) {
    TempDir dir;
    const std::filesystem::path data = dir / "data";
    // This line stands for the diagnostics in all the checks below. It is compared byte by byte,
    // so this source has to stay UTF-8.
    const std::string width = "本次屏幕宽度为 1080\n";
    // All three launches share one data folder, so each finds the log the one before left there;
    // their order matters.
    const auto launch = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--until", "0.2", "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::RunProgram(SKYHOP_BINARY, args);
    };
    // A coin number that is not a number makes the store warn. It is written before the first
    // launch, so that the plain run has a warning to show while its diagnostics stay out of the
    // terminal.
    e2e::MakeStore(data / "prefs.sqlite3", "('CoinNumber', 'lots')");
    const auto plain = launch({});
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.output.find(width), std::string::npos) << plain.output;
    EXPECT_NE(plain.output.find("store: \"CoinNumber\" holds"), std::string::npos)
        << "a warning: " << plain.output;
    // Read now, because the next launch moves this text to skyhop.previous.log, where it is
    // compared in full.
    const std::string firstLog = e2e::ReadFile(data / "skyhop.log");
    EXPECT_NE(firstLog.find(width), std::string::npos) << firstLog;
    EXPECT_NE(firstLog.find("store: \"CoinNumber\" holds"), std::string::npos) << firstLog;

    const auto verbose = launch({"--verbose"});
    EXPECT_NE(verbose.output.find(width), std::string::npos) << verbose.output;
    EXPECT_EQ(e2e::ReadFile(data / "skyhop.previous.log"), firstLog) << "the run before is kept";
    const std::string secondLog = e2e::ReadFile(data / "skyhop.log");
    EXPECT_NE(secondLog.find(width), std::string::npos) << secondLog;

    const auto chosen = launch({"--log", (dir / "chosen.log").string()});
    EXPECT_EQ(chosen.output.find(width), std::string::npos) << chosen.output;
    EXPECT_NE(e2e::ReadFile(dir / "chosen.log").find(width), std::string::npos);
    // Had the third run appended to skyhop.log or moved it aside, the file would no longer equal
    // the second run's log.
    EXPECT_EQ(e2e::ReadFile(data / "skyhop.log"), secondLog) << "--log chooses the file instead";
}

// ./play with stand-ins for install-deps, cmake and the game, which record what they were asked.
class PlayScript : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(repo / "scripts");
        std::filesystem::create_directories(repo / "build" / "release");
        std::filesystem::create_directories(dir / "bin");
        std::filesystem::create_directories(dir / "here");
        std::filesystem::copy_file(SKYHOP_SOURCE_DIR "/play", repo / "play");
        Executable(repo / "scripts" / "install-deps", "true");
        Executable(dir / "bin" / "cmake", "echo \"cmake $*\" >> " + (dir / "calls.txt").string());
        Executable(repo / "build" / "release" / "skyhop",
                   "echo \"skyhop in $PWD: $*\" >> " + (dir / "calls.txt").string());
    }
    // The owner's execute permission is what lets the shell start the file as a program; writing
    // it alone would not give that.
    void Executable(const std::filesystem::path& file, const std::string& body) const {
        e2e::WriteFile(file, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    TempDir dir;
    // Initialised from dir, so it must stay declared after it: members are set up in the order of
    // their declaration.
    std::filesystem::path repo = dir / "repo";
};

TEST_F(PlayScript, BuildsOnlyTheGameAndRunsItWhereTheCallerStands) {
    // Putting the bin folder at the front of PATH makes the script find the recording cmake before
    // a real one. The script is called by its full path from another folder, which is what tells
    // the caller's folder from the repository.
    const std::string command = "cd " + (dir / "here").string() + " && PATH=" + (dir / "bin").string() +
                                ":$PATH " + (repo / "play").string() + " --screenshot shot.png";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string calls = e2e::ReadFile(dir / "calls.txt");
    EXPECT_NE(calls.find("cmake --build --preset release -j"), std::string::npos) << calls;
    // The newline after the name shows that skyhop is the last argument, with no further target
    // behind it.
    EXPECT_NE(calls.find("--target skyhop\n"), std::string::npos) << "only the game: " << calls;
    EXPECT_NE(calls.find("skyhop in " + (dir / "here").string() + ": --screenshot shot.png"),
              std::string::npos)
        << "relative paths are the caller's: " << calls;
}

} // namespace
