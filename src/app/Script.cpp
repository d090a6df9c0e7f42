/*
 * Reads script text into a list of ScriptCommand values, in one of two dialects. ReadScript picks
 * the dialect from the start of the text: a recording's marker leads to ReadRecording, anything
 * else to ParseScript. Both give each line to a LineReader, from which the reading functions take
 * words in order and whose Fail throws a ScriptError carrying file and line. A script's commands
 * carry times, and its first bad line fails the whole load. A recording's commands carry frame
 * numbers, and a bad line becomes a note while the commands before it are kept for the frames that
 * finished.
 */
#include "app/Script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// Window pixels, as large as any screen; beyond that a coordinate is a slip.
constexpr double kMaxPixel = 100000;
// An accelerometer's full range, in g.
constexpr double kMaxTilt = 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The shortest text that reads back as the same number, whole numbers in full: 1.5, 2, 100000, 1e+300.
std::string Shown(double value) {
    // Below this a whole number has at most 15 digits, which fit the buffer in full. The shortest
    // form alone would show 100000 as 1e+05.
    constexpr double kLargestInFull = 1e15;
    const bool whole = std::abs(value) < kLargestInFull && value == std::floor(value);
    std::array<char, 32> text{};
    const auto end =
        whole ? std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed)
              : std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), end.ptr);
}

// Takes one line apart from left to right. Each read moves the stream on, so the calls must follow
// the order of the words on the line.
class LineReader {
public:
    LineReader(const std::string& line, const std::string& where) : in_(line), where_(where) {}

    std::string Word(const char* what) {
        std::string word;
        if (!(in_ >> word)) Fail(std::string("missing ") + what);
        return word;
    }

    // A finite number from least to most; "inf", "nan" and anything out of range are refused.
    double Number(const char* what, double least, double most) {
        const double value = Parse<double>(what);
        // The test is negated because comparisons with NaN are false: asking for value < least or
        // value > most would let it through.
        if (!(value >= least && value <= most))
            Fail(std::string(what) + " must be from " + Shown(least) + " to " + Shown(most) + ", not " +
                 Shown(value));
        return value;
    }
    int Integer(const char* what) { return Parse<int>(what); }
    // Read as a float, as a recording wrote it, so it comes back as the very value.
    float Float(const char* what, float least, float most) {
        // Going through a double and narrowing it afterwards would round twice, and could end on
        // the neighbouring float.
        const float value = Parse<float>(what);
        if (!(value >= least && value <= most))
            Fail(std::string(what) + " must be from " + Shown(least) + " to " + Shown(most) + ", not " +
                 Shown(value));
        return value;
    }
    // Unlike Point(), this lets coordinates go below zero, so a recorded position left of or above
    // the screen's corner can be read back.
    engine::Vec2 RecordedPoint() {
        const float x = Float("x", -kMaxPixel, kMaxPixel);
        const float y = Float("y", -kMaxPixel, kMaxPixel);
        return {x, y};
    }

    engine::Vec2 Point() {
        const double x = Number("x", 0, kMaxPixel);
        const double y = Number("y", 0, kMaxPixel);
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    std::string Rest(const char* what) {
        std::string rest;
        // Takes the rest of the line with its inner spaces. Quotes keep the outer ones too: text "
        // hi " gives hi with a space on both sides. An empty pair of quotes counts as missing.
        std::getline(in_ >> std::ws, rest);
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
            rest = rest.substr(1, rest.size() - 2);
        if (rest.empty()) Fail(std::string("missing ") + what);
        return rest;
    }

    // Called once a command has all its words, so that a leftover one is reported and not silently
    // dropped: "pointer up 5" fails on the 5.
    void End() {
        std::string extra;
        if (in_ >> extra) Fail("unexpected '" + extra + "'");
    }

    [[noreturn]] void Fail(const std::string& problem) const { throw ScriptError(where_ + ": " + problem); }
    // For readers that need more than a required word: a recording's quoted text, where spaces
    // count, and a frame's step, which may be absent.
    std::istringstream& Stream() { return in_; }

private:
    template <class T> T Parse(const char* what) {
        const std::string word = Word(what);
        T value{};
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The number must fill the word. Read as an int, "1.5" stops at the point and is refused,
        // as is a value beyond the int's range.
        if (error != std::errc() || end != word.data() + word.size())
            Fail(std::string("bad ") + what + " '" + word + "'");
        return value;
    }

    std::istringstream in_;
    std::string where_;
};

constexpr std::array<std::string_view, 9> kKeys{"left", "right",   "escape", "up",   "down",
                                                "tab",  "backtab", "enter",  "space"};
// A recording's pad button is stored in the command as its index here, "start" as 2, so moving a
// name changes the number that commands carry.
constexpr std::array<std::string_view, 7> kPadButtons{"a", "b", "start", "up", "down", "left", "right"};
// A recording's focus moves, by the engine's FocusMove order.
constexpr std::array<std::string_view, 7> kFocusMoves{"none",  "up",   "down",    "left",
                                                      "right", "next", "previous"};

// Joins the names for an error message: a, b, start gives "a, b or start", and a single name
// stands alone.
template <std::size_t N> std::string OneOf(const std::array<std::string_view, N>& names) {
    std::string list;
    for (std::size_t i = 0; i < N; ++i)
        list += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
    return list;
}

// Reads a word that must be one of the names. The choices are listed both when the word is missing
// and when it is a wrong one.
template <std::size_t N>
std::string Named(LineReader& reader, const char* what, const std::array<std::string_view, N>& names) {
    // The joined string is a temporary, which lives until the call to Word has returned, so the
    // pointer from c_str() stays valid for as long as it is used.
    const std::string word = reader.Word((std::string(what) + " (" + OneOf(names) + ")").c_str());
    if (std::find(names.begin(), names.end(), word) == names.end())
        reader.Fail(std::string(what) + " must be " + OneOf(names) + ", not '" + word + "'");
    return word;
}

void ReadPad(LineReader& reader, ScriptCommand& c) {
    const std::string action = reader.Word("pad action (down, up or axis)");
    if (action == "down" || action == "up") {
        c.kind = action == "down" ? Kind::PadDown : Kind::PadUp;
        c.text = Named(reader, "pad button", kPadButtons);
    } else if (action == "axis") {
        c.kind = Kind::PadAxis;
        // One axis is known so far as this reader goes, but it passes through the same check as
        // the buttons, so another name gets the same kind of error.
        c.text = Named(reader, "pad axis", std::array<std::string_view, 1>{"leftx"});
        c.value = static_cast<float>(reader.Number("axis reading", -1, 1));
    } else {
        reader.Fail("pad action must be down, up or axis, not '" + action + "'");
    }
}

void ReadPointer(LineReader& reader, ScriptCommand& c) {
    const std::string action = reader.Word("pointer action (down, move or up)");
    if (action == "down" || action == "move") {
        c.kind = action == "down" ? Kind::PointerDown : Kind::PointerMove;
        c.point = reader.Point();
    } else if (action == "up") {
        c.kind = Kind::PointerUp;
    } else {
        reader.Fail("pointer action must be down, move or up, not '" + action + "'");
    }
}

// A script's touch points are window pixels; a recording reads its own.
void ReadTouch(LineReader& reader, ScriptCommand& c, bool withPoint = true) {
    static const std::map<std::string, Kind> kActions{{"down", Kind::TouchDown},
                                                      {"move", Kind::TouchMove},
                                                      {"up", Kind::TouchUp},
                                                      {"cancel", Kind::TouchCancel}};
    const std::string action = reader.Word("touch action (down, move, up or cancel)");
    const auto it = kActions.find(action);
    if (it == kActions.end())
        reader.Fail("touch action must be down, move, up or cancel, not '" + action + "'");
    c.kind = it->second;
    c.fingerId = reader.Integer("finger id");
    // A recording passes withPoint as false and reads the point itself, since its coordinates have
    // a wider range. "up" and "cancel" carry just the finger's id.
    if (withPoint && (c.kind == Kind::TouchDown || c.kind == Kind::TouchMove)) c.point = reader.Point();
}

void ReadKey(LineReader& reader, ScriptCommand& c) {
    const std::string action = reader.Word("key action (down or up)");
    if (action != "down" && action != "up")
        reader.Fail("key action must be down or up, not '" + action + "'");
    c.kind = action == "down" ? Kind::KeyDown : Kind::KeyUp;
    c.text = Named(reader, "key", kKeys);
    // Left and right are the keys that can be held, so they keep KeyDown or KeyUp and must return
    // before the check below refuses a release.
    if (c.text == "left" || c.text == "right") return;
    // The menu keys and Escape are presses that the platform reports without their release.
    if (c.kind == Kind::KeyUp) reader.Fail(c.text + " has no up: 'key down " + c.text + "' presses it");
    // Just presses get this far, and the KeyDown set above is replaced. "key down tab" becomes a
    // MenuKey with "tab" as its text.
    c.kind = c.text == "escape" ? Kind::Escape : Kind::MenuKey;
}

void ReadFocus(LineReader& reader, ScriptCommand& c) {
    const std::string what = reader.Word("focus change (lost)");
    if (what != "lost") reader.Fail("focus change must be lost, not '" + what + "'");
    c.kind = Kind::FocusLost;
}

ScriptCommand ReadCommand(LineReader& reader, double at, int line) {
    ScriptCommand c;
    c.at = at;
    c.line = line;
    const std::string command = reader.Word("command");
    if (command == "tap") {
        c.kind = Kind::Tap;
        c.text = reader.Word("object name");
    } else if (command == "pointer") {
        ReadPointer(reader, c);
    } else if (command == "touch") {
        ReadTouch(reader, c);
    } else if (command == "key") {
        ReadKey(reader, c);
    } else if (command == "pad") {
        ReadPad(reader, c);
    } else if (command == "focus") {
        ReadFocus(reader, c);
    } else if (command == "tilt") {
        c.kind = Kind::Tilt;
        c.value = static_cast<float>(reader.Number("tilt reading", -kMaxTilt, kMaxTilt));
    } else if (command == "text") {
        c.kind = Kind::Text;
        c.text = reader.Rest("text");
        // Rest has read up to the end of the line, so no extra word can be left for the check at
        // the bottom.
        return c;
    } else if (command == "screenshot") {
        c.kind = Kind::Screenshot;
        c.text = reader.Rest("file");
        return c;
    } else if (command == "quit") {
        c.kind = Kind::Quit;
    } else {
        reader.Fail("unknown command '" + command + "'");
    }
    reader.End();
    return c;
}

// A recording's input line: the calls a session's input made, in screen pixels.
ScriptCommand ReadRecordedCommand(LineReader& reader, int line, long frame) {
    ScriptCommand c;
    c.line = line;
    c.frame = frame;
    const std::string command = reader.Word("command");
    if (command == "mouse") {
        const std::string action = reader.Word("mouse action (down, move or up)");
        if (action == "down" || action == "move") {
            c.kind = action == "down" ? Kind::MouseDown : Kind::MouseMove;
            c.point = reader.RecordedPoint();
        } else if (action == "up") {
            c.kind = Kind::MouseUp;
        } else {
            reader.Fail("mouse action must be down, move or up, not '" + action + "'");
        }
    } else if (command == "touch") {
        ReadTouch(reader, c, false);
        if (c.kind == Kind::TouchDown || c.kind == Kind::TouchMove) c.point = reader.RecordedPoint();
    } else if (command == "key") {
        const std::string action = reader.Word("key action (down or up)");
        const std::string key = reader.Word("key");
        // Escape and backspace are accepted as presses without a release, and become kinds of
        // their own; left and right keep both directions and their name.
        if (action == "down" && key == "backspace") {
            c.kind = Kind::Backspace;
        } else if (action == "down" && key == "escape") {
            c.kind = Kind::Escape;
        } else if ((action == "down" || action == "up") && (key == "left" || key == "right")) {
            c.kind = action == "down" ? Kind::KeyDown : Kind::KeyUp;
            c.text = key;
        } else {
            reader.Fail("key must be 'down' or 'up' of left or right, or 'down' of escape or backspace");
        }
    } else if (command == "tilt") {
        c.kind = Kind::Tilt;
        c.value = reader.Float("tilt reading", -kMaxTilt, kMaxTilt);
    } else if (command == "text") {
        c.kind = Kind::Text;
        std::string quoted;
        // Takes the raw remainder, as reading by words would lose the spaces typed. The quotes
        // come off first and the escapes are undone after: "a\x23b" gives a#b.
        std::getline(reader.Stream() >> std::ws, quoted);
        std::optional<std::string> text;
        if (quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"')
            text = UnescapeText(std::string_view(quoted).substr(1, quoted.size() - 2));
        if (!text) reader.Fail("text must be in double quotes, with \\xNN escapes");
        c.text = *text;
    } else if (command == "focus") {
        const std::string what = reader.Word("focus change (lost or move)");
        if (what == "move") {
            c.kind = Kind::FocusMove;
            const std::string move = Named(reader, "focus move", kFocusMoves);
            // The move travels as its position in kFocusMoves, so "next" is 5. Named has already
            // refused unknown names, so the search finds an entry.
            c.value = static_cast<float>(std::find(kFocusMoves.begin(), kFocusMoves.end(), move) -
                                         kFocusMoves.begin());
        } else if (what == "lost") {
            c.kind = Kind::FocusLost;
        } else {
            reader.Fail("focus change must be lost or move, not '" + what + "'");
        }
    } else if (command == "submit") {
        c.kind = Kind::Submit;
    } else if (command == "pad") {
        const std::string action = reader.Word("pad action (down, up, stick or removed)");
        // The pad's id is kept in the field that holds the finger's id for touches; the button's
        // index or the stick's reading goes into value.
        c.fingerId = reader.Integer("pad id");
        if (action == "down" || action == "up") {
            c.kind = action == "down" ? Kind::PadButtonDown : Kind::PadButtonUp;
            const std::string button = Named(reader, "pad button", kPadButtons);
            c.value = static_cast<float>(std::find(kPadButtons.begin(), kPadButtons.end(), button) -
                                         kPadButtons.begin());
        } else if (action == "stick") {
            c.kind = Kind::PadStick;
            c.value = reader.Float("stick reading", -1, 1);
        } else if (action == "removed") {
            c.kind = Kind::PadRemoved;
        } else {
            reader.Fail("pad action must be down, up, stick or removed, not '" + action + "'");
        }
    } else if (command == "screen") {
        c.kind = Kind::Screen;
        // Braces evaluate from left to right, so the width is read before the height. As arguments
        // of an ordinary function call the two reads could happen in either order.
        c.point = {reader.Float("width", 1, kMaxPixel), reader.Float("height", 1, kMaxPixel)};
    } else if (command == "touchscreen") {
        const std::string state = reader.Word("touchscreen state (on or off)");
        if (state != "on" && state != "off")
            reader.Fail("touchscreen must be on or off, not '" + state + "'");
        c.kind = Kind::TouchScreen;
        c.value = state == "on" ? 1.0f : 0.0f;
    } else if (command == "quit" || command == "close") {
        c.kind = command == "quit" ? Kind::Quit : Kind::Close;
    } else {
        reader.Fail("unknown command '" + command + "'");
    }
    reader.End();
    return c;
}

FrameStep ReadFrameStep(LineReader& reader) {
    std::string word;
    // A bare "frame" is a headless frame and takes the fixed step. Any number makes it a timed
    // one, even "frame 0", which lasts 0 microseconds.
    if (!(reader.Stream() >> word)) return FrameStep{};
    double seconds = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seconds);
    if (error != std::errc() || end != word.data() + word.size() || !(seconds >= 0) ||
        seconds > kLongestFrameSeconds)
        reader.Fail("a frame's step must be seconds from 0 to " + Shown(kLongestFrameSeconds) + ", not '" +
                    word + "'");
    reader.End();
    constexpr double kMicrosPerSecond = 1e6;
    // Rounded, not cut off: 0.016667 times a million may land just under 16667 in binary, and
    // truncation would then lose a microsecond.
    return FrameStep{.fixed = false, .micros = std::llround(seconds * kMicrosPerSecond)};
}

// Cuts at the first '#' wherever it stands, inside quotes too. That is why a recording writes the
// character as \x23.
std::string StripComment(const std::string& line) {
    const auto hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

} // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& fileName) {
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<ScriptCommand> commands;
    std::istringstream lines{std::string(text)};
    std::string line;
    double lastTime = 0;
    // Blank and comment lines are counted as well, so the number in an error matches the line an
    // editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string content = StripComment(line);
        // The carriage return is in the set so that an empty line of a file with Windows line ends
        // is still skipped.
        if (content.find_first_not_of(" \t\r") == std::string::npos) continue;
        LineReader reader(content, fileName + ":" + std::to_string(number));
        if (reader.Word("'at'") != "at") reader.Fail("a command line starts with 'at T'");
        const double at = reader.Number("time", 0, kMaxScriptSeconds);
        // Equal times are fine, and such commands keep the order of their lines. A line at 0.5
        // after one at 1 is refused, so the list never goes back in time.
        if (at < lastTime)
            reader.Fail("time " + Shown(at) + " is before the previous line's " + Shown(lastTime));
        lastTime = at;
        commands.push_back(ReadCommand(reader, at, number));
    }
    return commands;
}

namespace {

bool IsRecording(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // The marker must be a whole word: it has to be followed by a space or be the entire text, so
    // a longer word that merely begins with it makes no recording.
    return text.starts_with(kRecordingMarker) &&
           (text.size() == kRecordingMarker.size() || text[kRecordingMarker.size()] == ' ');
}

// The header's fields, then frames of input lines each closed by its "frame" line. The first line that
// cannot be read ends the recording there.
ScriptFile ReadRecording(std::string_view text, const std::string& fileName) {
    ScriptFile file;
    Recording& recording = file.recording.emplace();
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // A complete recording ends in a newline. Without it the last line may have lost characters
    // and still parse: "frame 0.016667" cut to "frame 0.01" would be a valid but wrong step.
    const bool cutShort = !text.empty() && text.back() != '\n';
    std::istringstream lines{std::string(text)};
    std::string line;
    bool inHeader = true;
    long lastFrameLine = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string where = fileName + ":" + std::to_string(number);
        // Peeking finds the end just after the last line, so the lines before it are read as
        // usual. The cut line leaves a note but does not mark the file as damaged.
        if (cutShort && lines.peek() == EOF) {
            file.notes.push_back(where +
                                 ": the line is cut short (the recording ends inside it): not played");
            break;
        }
        try {
            std::string content = StripComment(line);
            // Header values are compared and stored as they stand, so a trailing carriage return
            // would make "mode tilt" an unknown mode.
            while (!content.empty() &&
                   (content.back() == '\r' || content.back() == ' ' || content.back() == '\t'))
                content.pop_back();
            content.erase(0, content.find_first_not_of(" \t"));
            if (content.empty()) continue;
            LineReader reader(content, where);
            // IsRecording has already matched the marker, so the word is simply skipped and the
            // format number after it kept.
            if (number == 1) {
                reader.Word("marker");
                recording.format = reader.Integer("format");
                continue;
            }
            if (inHeader) {
                try {
                    if (ReadHeaderLine(content, recording.header)) continue;
                } catch (const std::invalid_argument& e) {
                    // Fail throws again from inside this handler, so the outer catch receives the
                    // problem with file and line in front.
                    reader.Fail(e.what());
                }
                // The first line that is no header field ends the header for good, and goes on to
                // be read below as a frame or an input line.
                inHeader = false;
            }
            if (content == "frame" || content.starts_with("frame ")) {
                reader.Word("frame");
                // Input lines come before the frame line that closes them, so the count of steps
                // so far is the index of the open frame. Input ahead of the first "frame" belongs
                // to frame 0, and this push opens the next.
                recording.steps.push_back(ReadFrameStep(reader));
                lastFrameLine = number;
                continue;
            }
            file.commands.push_back(
                ReadRecordedCommand(reader, number, static_cast<long>(recording.steps.size())));
        } catch (const ScriptError& e) {
            // Nothing is thrown from here: the steps and commands read so far stay in the result,
            // and the damaged flag tells the caller that the rest was dropped.
            file.notes.push_back(std::string(e.what()) + "; the replay stops before this line");
            file.damaged = true;
            break;
        }
    }
    // Input of a frame that never stepped is not played, but a closed window ends the replay there.
    const long frames = static_cast<long>(recording.steps.size());
    // With 3 steps the frames are 0 to 2, so input marked 3 has no step to run in. The commands
    // kept move to the front in their old order, and what lies behind them may just be counted and
    // erased.
    const auto unplayed =
        std::remove_if(file.commands.begin(), file.commands.end(), [frames](const ScriptCommand& c) {
            return c.frame >= frames && c.kind != Kind::Close;
        });
    // The count has to be taken before the erase, which makes these iterators invalid. The note
    // points at the line after the last frame line, where the unfinished frame begins.
    if (const auto count = std::distance(unplayed, file.commands.end()); count > 0) {
        file.notes.push_back(fileName + ":" + std::to_string(lastFrameLine + 1) + ": " +
                             std::to_string(count) + " input lines of a frame that never ran are not played");
    }
    file.commands.erase(unplayed, file.commands.end());
    return file;
}

} // namespace

// The recording member is filled in just the first case, which lets a caller tell the two kinds of
// file apart.
ScriptFile ReadScript(std::string_view text, const std::string& fileName) {
    if (IsRecording(text)) return ReadRecording(text, fileName);
    ScriptFile file;
    file.commands = ParseScript(text, fileName);
    return file;
}

ScriptFile LoadScriptFile(const std::filesystem::path& file) {
    std::error_code error;
    // Tested before opening, because on some systems a folder opens like a file and would then
    // read as empty. With the error code a missing path gives false without throwing, and the open
    // below reports it.
    if (std::filesystem::is_directory(file, error))
        throw ScriptError(file.string() + ": is a folder, not a script");
    // Binary mode hands over the bytes unchanged on each platform, carriage returns included; the
    // line readers deal with those.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(file.string() + ": cannot open the script");
    std::ostringstream text;
    // An empty file sets the stream's fail bit here, but str() still returns an empty text, which
    // gives a script without commands.
    text << in.rdbuf();
    return ReadScript(text.str(), file.string());
}

} // namespace app
