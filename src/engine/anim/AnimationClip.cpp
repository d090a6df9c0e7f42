/*
 * Builds animation tracks and rejects bad ones early, so that playback can rely on a parsed path
 * and a non-empty key list in time order. Each factory pairs a property with its key type;
 * AnimationTrack::Apply picks the key list by property, so the two must agree.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace engine {

std::vector<AnimationTrack::ChildStep> AnimationTrack::ParseChildPath(std::string_view path) {
    std::vector<ChildStep> steps;
    if (path.empty()) return steps;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // On the last part slash is npos, and substr stops at the end of the path.
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty()) {
            throw std::invalid_argument("\"" + std::string(path) +
                                        "\" is not a child path like \"Hand\" or \"0/1\"");
        }
        int index = -1;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
        // The whole part must be a number from 0 up: "2" is an index, while "2a", "-1" and digits
        // too large for an int are names.
        const bool byIndex = error == std::errc() && end == part.data() + part.size() && index >= 0;
        steps.push_back(byIndex ? ChildStep{index, {}} : ChildStep{-1, std::string(part)});
        if (slash == std::string_view::npos) return steps;
        start = slash + 1;
    }
}

AnimationTrack::AnimationTrack(std::string_view path, AnimProperty property, Keys keys)
    : path_(path), childPath_(ParseChildPath(path)), property_(property), keys_(std::move(keys)) {
    std::visit(
        [](auto& list) {
            if (list.empty()) throw std::invalid_argument("a track needs at least one key");
            // Stable, so keys sharing a time keep their given order: with two keys at 1 s, the
            // value runs towards the first and jumps to the second at 1 s.
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        },
        keys_);
}

AnimationTrack AnimationTrack::LocalPosition(std::string_view path, std::vector<Keyframe<Vec3>> keys) {
    return {path, AnimProperty::Position, std::move(keys)};
}
AnimationTrack AnimationTrack::LocalScale(std::string_view path, std::vector<Keyframe<Vec3>> keys) {
    return {path, AnimProperty::Scale, std::move(keys)};
}
AnimationTrack AnimationTrack::LocalRotation(std::string_view path, std::vector<Keyframe<float>> keys) {
    return {path, AnimProperty::Rotation, std::move(keys)};
}
AnimationTrack AnimationTrack::Colour(std::string_view path, std::vector<Keyframe<Color>> keys) {
    return {path, AnimProperty::Color, std::move(keys)};
}
AnimationTrack AnimationTrack::Sprite(std::string_view path, std::vector<Keyframe<std::string>> keys) {
    return {path, AnimProperty::Sprite, std::move(keys)};
}

} // namespace engine
