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
    constexpr double kLargestInFull = 1e15;
    const bool whole = std::abs(value) < kLargestInFull && value == std::floor(value);
    std::array<char, 32> text{};
    const auto end =
        whole ? std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed)
              : std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), end.ptr);
}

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
        if (!(value >= least && value <= most))
            Fail(std::string(what) + " must be from " + Shown(least) + " to " + Shown(most) + ", not " +
                 Shown(value));
        return value;
    }
    int Integer(const char* what) { return Parse<int>(what); }

    engine::Vec2 Point() {
        const double x = Number("x", 0, kMaxPixel);
        const double y = Number("y", 0, kMaxPixel);
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    std::string Rest(const char* what) {
        std::string rest;
        std::getline(in_ >> std::ws, rest);
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
            rest = rest.substr(1, rest.size() - 2);
        if (rest.empty()) Fail(std::string("missing ") + what);
        return rest;
    }

    void End() {
        std::string extra;
        if (in_ >> extra) Fail("unexpected '" + extra + "'");
    }

    [[noreturn]] void Fail(const std::string& problem) const { throw ScriptError(where_ + ": " + problem); }

private:
    template <class T> T Parse(const char* what) {
        const std::string word = Word(what);
        T value{};
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            Fail(std::string("bad ") + what + " '" + word + "'");
        return value;
    }

    std::istringstream in_;
    std::string where_;
};

constexpr std::array<std::string_view, 9> kKeys{"left", "right",   "escape", "up",   "down",
                                                "tab",  "backtab", "enter",  "space"};
constexpr std::array<std::string_view, 7> kPadButtons{"a", "b", "start", "up", "down", "left", "right"};

template <std::size_t N> std::string OneOf(const std::array<std::string_view, N>& names) {
    std::string list;
    for (std::size_t i = 0; i < N; ++i)
        list += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
    return list;
}

template <std::size_t N>
std::string Named(LineReader& reader, const char* what, const std::array<std::string_view, N>& names) {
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

void ReadTouch(LineReader& reader, ScriptCommand& c) {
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
    if (c.kind == Kind::TouchDown || c.kind == Kind::TouchMove) c.point = reader.Point();
}

void ReadKey(LineReader& reader, ScriptCommand& c) {
    const std::string action = reader.Word("key action (down or up)");
    if (action != "down" && action != "up")
        reader.Fail("key action must be down or up, not '" + action + "'");
    c.kind = action == "down" ? Kind::KeyDown : Kind::KeyUp;
    c.text = Named(reader, "key", kKeys);
    if (c.text == "left" || c.text == "right") return;
    // The menu keys and Escape are presses that the platform reports without their release.
    if (c.kind == Kind::KeyUp) reader.Fail(c.text + " has no up: 'key down " + c.text + "' presses it");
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
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string content = StripComment(line);
        if (content.find_first_not_of(" \t\r") == std::string::npos) continue;
        LineReader reader(content, fileName + ":" + std::to_string(number));
        if (reader.Word("'at'") != "at") reader.Fail("a command line starts with 'at T'");
        const double at = reader.Number("time", 0, kMaxScriptSeconds);
        if (at < lastTime)
            reader.Fail("time " + Shown(at) + " is before the previous line's " + Shown(lastTime));
        lastTime = at;
        commands.push_back(ReadCommand(reader, at, number));
    }
    return commands;
}

std::vector<ScriptCommand> LoadScript(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw ScriptError(file.string() + ": is a folder, not a script");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(file.string() + ": cannot open the script");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), file.string());
}

} // namespace app
