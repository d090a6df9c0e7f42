// Any bytes as a script: either a ScriptError naming the line, or commands whose times and points the game
// can play (finite, in range, never going back).

#include "app/Script.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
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
    return 0;
}
