/*
 * Checks clip JSON strictly while turning it into AnimationClip objects. Clip reads the clip's own
 * fields and hands each track to Track, which picks a value reader by property and lets Keys run
 * it over the [time, value] pairs. Each function receives the field's path so far and extends it,
 * so that Fail can say exactly where a problem is. The first problem ends the whole read with an
 * exception, and no partly read clip is returned.
 */
#include "engine/anim/ClipJson.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

using nlohmann::json;

// Being noreturn, it lets Track end in a call to it without a return value, and lets checks go
// straight on to use what they tested.
[[noreturn]] void Fail(const std::string& field, const std::string& problem) {
    throw std::runtime_error(field + ": " + problem);
}

// Join("[2]", "length") gives "[2].length", while an empty prefix gives just "length", with no
// leading dot.
std::string Join(const std::string& prefix, const std::string& field) {
    return prefix.empty() ? field : prefix + "." + field;
}

// Without this a misspelt optional field, such as "lop" for "loop", would silently leave the
// default in place.
void RejectUnknownFields(const json& object, const std::string& prefix,
                         std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            Fail(Join(prefix, key), "unknown field");
    }
}

// Returns a reference into object, which must outlive its use.
const json& Require(const json& object, const std::string& prefix, const char* field) {
    const auto it = object.find(field);
    if (it == object.end()) Fail(Join(prefix, field), "missing");
    return *it;
}

float Number(const json& value, const std::string& field) {
    if (!value.is_number()) Fail(field, "expected a number, got " + value.dump());
    const float number = value.get<float>();
    // Tested after narrowing to float: 1e39 is an ordinary double but becomes infinite as a float.
    if (!std::isfinite(number)) Fail(field, value.dump() + " is too large");
    return number;
}

Vec3 Vector(const json& value, const std::string& field) {
    if (!value.is_array() || value.size() != 3) Fail(field, "expected [x, y, z], got " + value.dump());
    return {Number(value[0], field + "[0]"), Number(value[1], field + "[1]"),
            Number(value[2], field + "[2]")};
}

Color Colour(const json& value, const std::string& field) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        Fail(field, "expected [r, g, b] or [r, g, b, a], got " + value.dump());
    }
    // With three channels the fourth keeps its 1, so the colour is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string name = field + "[" + std::to_string(i) + "]";
        channels[i] = Number(value[i], name);
        if (channels[i] < 0 || channels[i] > 1) Fail(name, FormatFloat(channels[i]) + " is outside 0 to 1");
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::string SpriteName(const json& value, const std::string& field) {
    if (!value.is_string()) Fail(field, "expected a sprite name, got " + value.dump());
    return value.get<std::string>();
}

// Reads [[time, value], ...], times within the clip and never decreasing.
template <class T, class ReadValue>
std::vector<Keyframe<T>> Keys(const json& value, const std::string& field, float length, ReadValue read) {
    // Empty arrays are refused here, which also keeps the track constructor from throwing over
    // missing keys.
    if (!value.is_array() || value.empty()) Fail(field, "expected a non-empty array of [time, value]");
    std::vector<Keyframe<T>> keys;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string name = field + "[" + std::to_string(i) + "]";
        const json& key = value[i];
        if (!key.is_array() || key.size() != 2) Fail(name, "expected [time, value], got " + key.dump());
        const float time = Number(key[0], name + "[0]");
        // Both ends are allowed, so a key may sit exactly at 0 or at the clip's length.
        if (time < 0 || time > length) {
            Fail(name,
                 "time " + FormatFloat(time) + " is outside the clip (0 to " + FormatFloat(length) + ")");
        }
        // Equal times pass and make a jump: with two keys at 0.5, values run towards the first and
        // switch to the second at 0.5.
        if (!keys.empty() && time < keys.back().time) {
            Fail(name, "time " + FormatFloat(time) + " comes before " + FormatFloat(keys.back().time));
        }
        keys.push_back({time, read(key[1], name + "[1]")});
    }
    return keys;
}

AnimationTrack Track(const json& value, const std::string& field, float length) {
    if (!value.is_object()) Fail(field, "expected an object");
    RejectUnknownFields(value, field, {"path", "property", "keys"});
    // Stays empty when "path" is left out, which makes the track drive the player's own object.
    std::string path;
    if (const auto it = value.find("path"); it != value.end()) {
        if (!it->is_string())
            Fail(field + ".path", "expected a child path like \"Hand\" or \"0/1\", got " + it->dump());
        path = it->get<std::string>();
    }
    const json& property = Require(value, field, "property");
    const json& keys = Require(value, field, "keys");
    const std::string keysField = field + ".keys";
    // Only the std::invalid_argument thrown for a bad path is caught and given its field. Errors
    // from Keys are std::runtime_error, so they pass through with the more exact field they
    // already name.
    try {
        if (property == "position")
            return AnimationTrack::LocalPosition(path, Keys<Vec3>(keys, keysField, length, Vector));
        if (property == "scale")
            return AnimationTrack::LocalScale(path, Keys<Vec3>(keys, keysField, length, Vector));
        if (property == "rotation")
            return AnimationTrack::LocalRotation(path, Keys<float>(keys, keysField, length, Number));
        if (property == "color")
            return AnimationTrack::Colour(path, Keys<Color>(keys, keysField, length, Colour));
        if (property == "sprite")
            return AnimationTrack::Sprite(path, Keys<std::string>(keys, keysField, length, SpriteName));
    } catch (const std::invalid_argument& e) {
        // Keys are checked above, so the track can only refuse the path.
        Fail(field + ".path", e.what());
    }
    // Reached when no name matched; a property that isn't text compares unequal to them all and
    // ends here too.
    Fail(field + ".property",
         property.dump() + " is not one of \"position\", \"scale\", \"rotation\", \"color\", \"sprite\"");
}

AnimationClip Clip(const json& value, const std::string& prefix) {
    if (!value.is_object()) Fail(prefix.empty() ? "top level" : prefix, "expected a clip object");
    RejectUnknownFields(value, prefix, {"name", "length", "loop", "tracks"});
    AnimationClip clip;

    const json& name = Require(value, prefix, "name");
    // The type is tested first because get<std::string> throws the JSON library's own exception on
    // other types, without the field's name.
    if (!name.is_string() || name.get<std::string>().empty()) {
        Fail(Join(prefix, "name"), "expected a non-empty text, got " + name.dump());
    }
    clip.name = name.get<std::string>();

    // Read before the tracks, since their key times are checked against it.
    clip.length = Number(Require(value, prefix, "length"), Join(prefix, "length"));
    if (!(clip.length > 0)) Fail(Join(prefix, "length"), FormatFloat(clip.length) + " is not above 0");

    if (const auto it = value.find("loop"); it != value.end()) {
        if (!it->is_boolean()) Fail(Join(prefix, "loop"), "expected true or false, got " + it->dump());
        clip.loop = it->get<bool>();
    }

    const json& tracks = Require(value, prefix, "tracks");
    if (!tracks.is_array()) Fail(Join(prefix, "tracks"), "expected an array");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        clip.tracks.push_back(
            Track(tracks[i], Join(prefix, "tracks[" + std::to_string(i) + "]"), clip.length));
    }
    return clip;
}

} // namespace

// The empty prefix makes errors start at the clip's own fields, as in "length: missing".
AnimationClip ClipFromJson(const json& json) {
    return Clip(json, "");
}

std::vector<AnimationClip> ClipsFromJson(const json& json) {
    if (!json.is_array()) Fail("top level", "expected an array of clips");
    std::vector<AnimationClip> clips;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string prefix = "[" + std::to_string(i) + "]";
        AnimationClip clip = Clip(json[i], prefix);
        // Names must differ because Animation looks clips up by name and takes the first match, so
        // a second "idle" could never be played by name. Each element adds one clip, so the
        // position found is also its index in the JSON.
        const auto same = std::find_if(clips.begin(), clips.end(),
                                       [&](const AnimationClip& c) { return c.name == clip.name; });
        if (same != clips.end()) {
            Fail(prefix + ".name", "\"" + clip.name + "\" is already the name of [" +
                                       std::to_string(same - clips.begin()) + "]");
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

} // namespace engine
