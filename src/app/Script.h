#pragma once

#include "engine/Math.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A scripted input command: "at T COMMAND ARGS", one per line.
struct ScriptCommand {
    enum class Kind {
        Tap,
        PointerDown,
        PointerMove,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        Escape,
        MenuKey,
        PadDown,
        PadUp,
        PadAxis,
        FocusLost,
        Tilt,
        Text,
        Screenshot,
        Quit
    };

    double at = 0;
    int line = 0;
    Kind kind = Kind::Quit;
    // Tap: the object's name; Text: the typed text; Screenshot: the file; KeyDown and KeyUp: left or right;
    // MenuKey: up, down, tab, backtab, enter or space; PadDown and PadUp: the button; PadAxis: the axis.
    std::string text;
    engine::Vec2 point; // window pixels from the top left
    int fingerId = 0;
    float value = 0; // Tilt, PadAxis
};

// The latest time a script line may have: over eleven days of frame time, room for a million monkey events
// (--monkey); beyond it a time is a slip that would keep a headless run going for ever.
inline constexpr double kMaxScriptSeconds = 1e6;

// A script line that cannot be read; what() is "FILE:LINE: problem".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole script. Times and coordinates are finite and in range, times never decrease; "#" starts a
// comment; a UTF-8 byte-order mark at the start is skipped.
std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& fileName);
std::vector<ScriptCommand> LoadScript(const std::filesystem::path& file);

} // namespace app
