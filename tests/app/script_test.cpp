/*
 * Checks how script text becomes a list of timed commands, and how bad text is refused. One long
 * script covers the accepted forms, and its commands are checked by position in the result. A
 * table of bad scripts then goes through a single parameterized test that compares the start of
 * each ScriptError message, file name and line number included. The last tests cover a byte order
 * mark and paths that cannot be read as a script.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

using app::ParseScript;
using app::ScriptCommand;
using app::ScriptError;
using Kind = ScriptCommand::Kind;

namespace {

TEST(ScriptParse, ReadsEveryCommandWithItsArguments) {
    const std::string text = R"(# a comment line
at 0 tap Btn_StartGame
at 0.5 pointer down 100 200   # trailing comment
at 0.5 pointer move 120.5 200
at 0.6 pointer up
at 1 touch down 3 10 20
at 1 touch move 3 30 20
at 1.1 touch up 3
at 1.2 touch cancel 4
at 2 key down left
at 2 key up right
at 2 key down escape
at 2.5 focus lost
at 3 tilt -0.25
at 3 text Hello world
at 4 screenshot out/shot.png
at 4.5 key down enter
at 5 quit
)";
    const auto c = ParseScript(text, "s.txt");
    // Eighteen lines less the comment make 17 commands. An ASSERT, because the checks below index
    // up to c[16].
    ASSERT_EQ(c.size(), 17u);
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].text, "Btn_StartGame");
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::PointerDown);
    EXPECT_EQ(c[1].point, (engine::Vec2{100, 200}));
    EXPECT_DOUBLE_EQ(c[1].at, 0.5);
    EXPECT_FLOAT_EQ(c[2].point.x, 120.5f);
    EXPECT_EQ(c[3].kind, Kind::PointerUp);
    EXPECT_EQ(c[4].kind, Kind::TouchDown);
    EXPECT_EQ(c[4].fingerId, 3);
    EXPECT_EQ(c[5].point, (engine::Vec2{30, 20}));
    EXPECT_EQ(c[6].kind, Kind::TouchUp);
    EXPECT_EQ(c[7].kind, Kind::TouchCancel);
    EXPECT_EQ(c[7].fingerId, 4);
    // The word after key decides the kind: left and right stay KeyDown or KeyUp with the name in
    // text, escape becomes a kind of its own, and enter becomes MenuKey with its name in text.
    EXPECT_EQ(c[8].kind, Kind::KeyDown);
    EXPECT_EQ(c[8].text, "left");
    EXPECT_EQ(c[9].kind, Kind::KeyUp);
    EXPECT_EQ(c[10].kind, Kind::Escape);
    EXPECT_EQ(c[11].kind, Kind::FocusLost);
    EXPECT_DOUBLE_EQ(c[11].at, 2.5);
    EXPECT_FLOAT_EQ(c[12].value, -0.25f);
    // The text runs on past the space, where most other commands would refuse an extra word.
    EXPECT_EQ(c[13].text, "Hello world");
    EXPECT_EQ(c[14].text, "out/shot.png");
    EXPECT_EQ(c[15].kind, Kind::MenuKey);
    EXPECT_EQ(c[15].text, "enter");
    EXPECT_EQ(c[16].kind, Kind::Quit);
}

// One bad script; its name becomes the test's suffix, so it must be unique in the table.
struct BadLine {
    const char* name;
    const char* script;
    const char* expected; // the start of the message
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheFileAndLine) {
    // FAIL is reached only if nothing was thrown; an exception of another type is not caught here
    // and fails the test too.
    try {
        ParseScript(GetParam().script, "bad.txt");
        FAIL() << "no error for: " << GetParam().script;
    } catch (const ScriptError& e) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the expected text.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().expected, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrors,
    ::testing::Values(
        BadLine{"NoAt", "tap Btn", "bad.txt:1: a command line starts with 'at T'"},
        BadLine{"BadTime", "\n\nat x tap Btn", "bad.txt:3: bad time 'x'"},
        BadLine{"TimeGoesBack", "at 2 tap A\n# comment\nat 1.5 tap B",
                "bad.txt:3: time 1.5 is before the previous line's 2"},
        BadLine{"UnknownCommand", "at 1 jump", "bad.txt:1: unknown command 'jump'"},
        BadLine{"TapWithoutName", "at 1 tap", "bad.txt:1: missing object name"},
        BadLine{"PointerWithoutY", "at 1 pointer down 10", "bad.txt:1: missing y"},
        BadLine{"UnknownPointerAction", "at 1 pointer press 1 2", "bad.txt:1: pointer action must be"},
        BadLine{"BadFingerId", "at 1 touch down one 1 2", "bad.txt:1: bad finger id 'one'"},
        BadLine{"UnknownKey", "at 1 key down home",
                "bad.txt:1: key must be left, right, escape, up, down, tab, backtab, enter or space"},
        BadLine{"UnknownPadButton", "at 1 pad down x", "bad.txt:1: pad button must be a, b, start"},
        BadLine{"PadAxisOutOfRange", "at 1 pad axis leftx 1.5",
                "bad.txt:1: axis reading must be from -1 to 1"},
        BadLine{"EscapeUp", "at 1 key up escape", "bad.txt:1: escape has no up"},
        BadLine{"EnterUp", "at 1 key up enter", "bad.txt:1: enter has no up"},
        BadLine{"ExtraWord", "at 1 key down escape twice", "bad.txt:1: unexpected 'twice'"},
        BadLine{"FocusWithoutChange", "at 1 focus", "bad.txt:1: missing focus change"},
        BadLine{"UnknownFocusChange", "at 1 focus gained", "bad.txt:1: focus change must be lost"},
        BadLine{"TiltWithoutReading", "at 1 tilt", "bad.txt:1: missing tilt reading"},
        BadLine{"QuitWithArgument", "at 1 quit now", "bad.txt:1: unexpected 'now'"},
        BadLine{"NegativeTime", "at -1 quit", "bad.txt:1: time must be from 0 to 1000000, not -1"},
        // Times, coordinates and readings that would hang the game or make a position NaN.
        BadLine{"HugeTime", "at 1e300 quit", "bad.txt:1: time must be from 0 to 1000000, not 1e+300"},
        BadLine{"InfiniteTime", "at inf quit", "bad.txt:1: time must be from 0 to 1000000, not inf"},
        BadLine{"NaNTime", "at nan quit", "bad.txt:1: time must be from 0 to 1000000, not nan"},
        BadLine{"TimeBeyondDouble", "at 1e400 quit", "bad.txt:1: bad time '1e400'"},
        BadLine{"NaNCoordinate", "at 1 pointer down nan 5", "bad.txt:1: x must be from 0 to 100000, not nan"},
        BadLine{"InfiniteCoordinate", "at 1 pointer move 5 -inf",
                "bad.txt:1: y must be from 0 to 100000, not -inf"},
        BadLine{"HugeCoordinate", "at 1 touch down 2 1e9 5",
                "bad.txt:1: x must be from 0 to 100000, not 1000000000"},
        BadLine{"NaNTilt", "at 1 tilt nan", "bad.txt:1: tilt reading must be from -16 to 16, not nan"},
        BadLine{"ScreenshotWithoutFile", "at 1 screenshot", "bad.txt:1: missing file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptParse, SkipsAByteOrderMark) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: joined up, the a of at would become part of \xBF.
    const auto c = ParseScript("\xEF\xBB\xBF"
                               "at 1 quit\n",
                               "bom.txt");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].kind, Kind::Quit);
    // Here the mark stands before the second line, so that line no longer starts with at.
    EXPECT_THROW(ParseScript("at 1 quit\n\xEF\xBB\xBF"
                             "at 2 quit\n",
                             "bom.txt"),
                 ScriptError)
        << "only at the start of the file";
}

TEST(ScriptParse, MissingFileIsAnError) {
    EXPECT_THROW(app::LoadScript("/nonexistent/script.txt"), ScriptError);
    // A folder exists and on Linux can even be opened as a stream, failing only when read, so it
    // is a different case from a missing file.
    EXPECT_THROW(app::LoadScript(std::filesystem::temp_directory_path()), ScriptError) << "a folder";
}

} // namespace
