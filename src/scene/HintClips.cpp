/*
 * Loads the control hints' clips and completes the game's configuration with them. LoadGameConfig
 * takes the plain values first, then LoadHintClips parses the JSON, turns it into clips and lets
 * CheckClips vet the set before returning it. Conversion and check errors leave as ConfigError
 * with the file's path in front.
 */
#include "scene/HintClips.h"

#include "engine/Log.h"
#include "engine/anim/ClipJson.h"
#include "scene/GameConfig.h"
#include "scene/GameConfigFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace scene {
namespace {

// A hint shows while its clip plays, so a clip without end would leave it over the game.
constexpr float kLongestHint = 10; // seconds

// The separator goes before each name but the first, giving "Sliding, Shake, Click".
std::string HintList() {
    std::string list;
    for (const char* name : kHintNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& field,
                       const std::string& problem) {
    throw ConfigError(file.string() + ": " + field + ": " + problem);
}

// Passes only if every clip is a known hint of at most ten seconds and every hint has a clip.
void CheckClips(const HintClips& hints) {
    for (std::size_t i = 0; i < hints.clips.size(); ++i) {
        const engine::AnimationClip& clip = hints.clips[i];
        const std::string at = "[" + std::to_string(i) + "]";
        if (std::find(kHintNames.begin(), kHintNames.end(), clip.name) == kHintNames.end())
            Fail(hints.file, at + ".name",
                 "\"" + clip.name + "\" is not a hint; the hints are " + HintList());
        if (clip.length > kLongestHint) {
            Fail(hints.file, at + ".length",
                 "must be at most " + engine::FormatFloat(kLongestHint) + " seconds, got " +
                     engine::FormatFloat(clip.length));
        }
    }
    // The index is dropped; the call is made for its throw when a hint has no clip.
    for (const char* hint : kHintNames)
        hints.IndexOf(hint);
}

} // namespace

// If two clips share a name, the first in the file is used.
std::size_t HintClips::IndexOf(std::string_view hint) const {
    const auto named = std::find_if(clips.begin(), clips.end(),
                                    [hint](const engine::AnimationClip& c) { return c.name == hint; });
    if (named == clips.end()) {
        throw ConfigError(file.string() + ": no clip named \"" + std::string(hint) +
                          "\" (add one for each of " + HintList() + ")");
    }
    return static_cast<std::size_t>(named - clips.begin());
}

HintClips LoadHintClips(const std::filesystem::path& folder) {
    HintClips hints;
    // Set before reading, since the messages below and IndexOf quote it.
    hints.file = folder / kHintClipsFile;
    const nlohmann::json json = config::ReadJson(hints.file);
    try {
        hints.clips = engine::ClipsFromJson(json);
    } catch (const std::runtime_error& e) {
        throw ConfigError(hints.file.string() + ": " + e.what());
    }
    // Outside the try block because these errors already carry the path.
    CheckClips(hints);
    return hints;
}

GameConfig LoadGameConfig(const std::filesystem::path& folder) {
    GameConfig config = LoadGameValues(folder);
    config.hintClips = LoadHintClips(folder);
    return config;
}

} // namespace scene
