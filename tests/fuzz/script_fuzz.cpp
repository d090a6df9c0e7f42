// Any bytes as a script: either a ScriptError naming the line, or commands whose times and points the game
// can play (finite, in range, never going back); and as a recording, frames and commands it can play.

#include "app/Script.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool Playable(const app::ScriptCommand& c, double before) {
    return std::isfinite(c.at) && c.at >= before && std::isfinite(c.point.x) && std::isfinite(c.point.y) &&
           std::isfinite(c.value) && c.line > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        double before = 0;
        for (const app::ScriptCommand& c : app::ParseScript(text, "fuzz.txt")) {
            if (!Playable(c, before)) std::abort();
            before = c.at;
        }
    } catch (const app::ScriptError&) {
    }
    // Read as a recording (it never throws): steps finite, and every command in a frame that runs.
    std::string recording = "skyhop-recording 1\n";
    recording.append(text);
    const app::ScriptFile file = app::ReadScript(recording, "fuzz.recording");
    if (!file.recording) std::abort();
    for (const app::FrameStep& step : file.recording->steps) {
        if (!std::isfinite(step.Seconds()) || step.Seconds() < 0) std::abort();
    }
    long frame = 0;
    for (const app::ScriptCommand& c : file.commands) {
        const bool closes = c.kind == app::ScriptCommand::Kind::Close;
        if (!Playable({.at = 0, .line = c.line, .point = c.point, .value = c.value}, 0) || c.frame < frame ||
            (c.frame >= static_cast<long>(file.recording->steps.size()) && !closes))
            std::abort();
        frame = c.frame;
    }
    return 0;
}
