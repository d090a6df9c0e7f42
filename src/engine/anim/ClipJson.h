#pragma once

#include "engine/anim/AnimationClip.h"

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace engine {

// Reads a clip such as
//   {"name": "idle", "length": 1.2, "loop": true, "tracks": [
//     {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.6, [1.1, 0.9, 1]], [1.2, [1, 1, 1]]]}]}
// Properties: "position", "scale" ([x, y, z]), "rotation" (degrees), "color" ([r, g, b] or [r, g, b, a],
// 0 to 1), "sprite" (a sprite name). "path" and "loop" may be left out.
// Throws std::runtime_error "field: problem", e.g. "tracks[0].keys[1]: time 0.4 comes before 0.6".
AnimationClip ClipFromJson(const nlohmann::json& json);

// Reads an array of clips; the fields in errors start with the clip's index, "[2].length: ...".
std::vector<AnimationClip> ClipsFromJson(const nlohmann::json& json);

} // namespace engine
