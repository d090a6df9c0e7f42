#pragma once

#include "app/Recording.h"
#include "engine/Math.h"

#include <filesystem>
#include <optional>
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
        Quit,
        // Only in recordings: the input calls a real session made, as the game got them.
        MouseDown, // the primary pointer's button, at a point in screen pixels (without the mouse's finger)
        MouseMove,
        MouseUp,
        Backspace,
        Screen,      // the screen's size in pixels
        TouchScreen, // value 1: a touch screen is there
        Close,       // the window closed: the session ends before this frame steps
        FocusMove,   // value: the engine's FocusMove
        Submit,
        PadButtonDown, // fingerId: the pad; value: the engine's PadButton
        PadButtonUp,
        PadStick, // fingerId: the pad; value: the stick's x
        PadRemoved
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
    long frame = 0;  // in a recording: the frame it comes in, from 0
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

// What a recording holds besides its commands.
struct Recording {
    RecordingHeader header;
    int format = kRecordingFormat;
    std::vector<FrameStep> steps; // one a frame
};

// A script or a recording as read from a file.
struct ScriptFile {
    std::vector<ScriptCommand> commands;
    std::optional<Recording> recording;
    // What of a recording is not played, one line each, naming the file and the line.
    std::vector<std::string> notes;
    // A recording's line could not be read: what came before it plays, and the game then exits with 2.
    bool damaged = false;
};

// A recording (its first line is the marker) or a plain script, which throws ScriptError as ParseScript
// does. A recording never throws: a line it cannot read ends it, with a note, as does a last line cut short.
ScriptFile ReadScript(std::string_view text, const std::string& fileName);
// Throws ScriptError when the file cannot be read.
ScriptFile LoadScriptFile(const std::filesystem::path& file);

} // namespace app
