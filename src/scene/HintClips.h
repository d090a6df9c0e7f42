#pragma once

#include "engine/anim/AnimationClip.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

namespace scene {

inline constexpr const char* kHintClipsFile = "hint_clips.json";
// The control hints, each played by the clip of its name.
inline constexpr std::array<const char*, 3> kHintNames{"Sliding", "Shake", "Click"};

// The control hints' clips as hint_clips.json holds them: one for each hint, tracks naming the hint's parts.
struct HintClips {
    std::filesystem::path file; // named by the errors found while the hints are built
    std::vector<engine::AnimationClip> clips;

    // The index in the file of the hint's clip; throws ConfigError when there is none.
    std::size_t IndexOf(std::string_view hint) const;
};

// Reads and checks the folder's hint_clips.json; throws ConfigError naming the file and the field.
HintClips LoadHintClips(const std::filesystem::path& folder);

} // namespace scene
