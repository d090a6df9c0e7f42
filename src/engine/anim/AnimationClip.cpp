/*
 * Turns keyframes into values on scene objects. A track parses its child path and sorts its keys
 * once, when it is built; each Apply then walks the path afresh from the root, samples the keys at
 * the given time and writes the result to the transform or the drawing components. A clip simply
 * applies its tracks one by one. Nothing here keeps a clock, so any time may be applied in any
 * order.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace engine {
namespace {

// The pair of keys around time: the last key at or before it and the one after. Both are the same key
// before the first and after the last, which holds the end values.
template <class T>
std::pair<const Keyframe<T>*, const Keyframe<T>*> Around(const std::vector<Keyframe<T>>& keys, float time) {
    // Finds the first key strictly later than time. With keys at 0, 0.6 and 1.2, time 0.6 gives
    // the pair 0.6 and 1.2; of several keys at one time, the last becomes the earlier half of the
    // pair. The keys must be sorted and not empty.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe<T>& key) { return t < key.time; });
    if (next == keys.begin()) return {&keys.front(), &keys.front()};
    if (next == keys.end()) return {&keys.back(), &keys.back()};
    return {&*(next - 1), &*next};
}

template <class T> T SampleLinear(const std::vector<Keyframe<T>>& keys, float time) {
    const auto [before, after] = Around(keys, time);
    // One key twice means a held end value, and interpolating would divide by zero. Two different
    // keys always have a time gap above 0.
    if (before == after) return before->value;
    return Lerp(before->value, after->value, (time - before->time) / (after->time - before->time));
}

// Returns a reference into keys, so it lasts only as long as they do.
const std::string& SampleStep(const std::vector<Keyframe<std::string>>& keys, float time) {
    return Around(keys, time).first->value;
}

void SetPosition(GameObject& target, Vec3 position) {
    // Layout places interface elements from their anchored position, so that is what moves them.
    if (RectTransform* rect = target.GetComponent<RectTransform>()) {
        // Only x and y are used here; z counts for objects placed by their transform.
        rect->anchoredPosition = position.xy();
        return;
    }
    target.transform().SetLocalPosition(position);
}

// The two lookups are independent, so an object with neither component is left as it is.
void SetColour(GameObject& target, Color colour) {
    if (SpriteRenderer* sprite = target.GetComponent<SpriteRenderer>()) sprite->color = colour;
    if (Graphic* graphic = target.GetComponent<Graphic>()) graphic->color = colour;
}

void SetSprite(GameObject& target, const std::string& name) {
    if (SpriteRenderer* sprite = target.GetComponent<SpriteRenderer>()) sprite->sprite = name;
    if (Image* image = target.GetComponent<Image>()) image->sprite = name;
}

} // namespace

// Turns "Hand/0" into the steps {-1, "Hand"} and {0, ""}. An empty path gives no steps, which
// FindTarget takes as the root itself.
std::vector<AnimationTrack::ChildStep> AnimationTrack::ParseChildPath(std::string_view path) {
    std::vector<ChildStep> steps;
    if (path.empty()) return steps;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // On the last part slash is npos, and substr cuts the oversized count down to the rest of
        // the path.
        const std::string_view part = path.substr(start, slash - start);
        // Catches a leading, trailing or doubled slash, as in "/Hand", "Hand/" or "a//b".
        if (part.empty()) {
            throw std::invalid_argument("\"" + std::string(path) +
                                        "\" is not a child path like \"Hand\" or \"0/1\"");
        }
        int index = -1;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
        // The whole part must be a number: "2nd" is a name. So are "-1", which keeps negative
        // indices free to mark named steps, and digits too large for an int.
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
            // Stable, so keys with equal times stay in the order given; Around relies on that to
            // let the last of them win.
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        },
        keys_);
}

// This and the next four functions are the only way to build a track from outside, and each pairs
// a property with its key type. Apply's std::get calls depend on that pairing and would throw on a
// mismatch.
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

GameObject* AnimationTrack::FindTarget(GameObject& root) const {
    GameObject* target = &root;
    for (const ChildStep& step : childPath_) {
        if (step.index >= 0) {
            target = target->Child(step.index);
        } else {
            const auto& children = target->Children();
            const auto named =
                std::find_if(children.begin(), children.end(),
                             [&step](const GameObject* child) { return child->Name() == step.name; });
            target = named == children.end() ? nullptr : *named;
        }
        // Stops at the first step that leads nowhere, before the next one would use the null
        // pointer.
        if (target == nullptr) return nullptr;
    }
    return target;
}

void AnimationTrack::Apply(GameObject& root, float time) const {
    GameObject* target = FindTarget(root);
    if (target == nullptr) return;
    switch (property_) {
    case AnimProperty::Position:
        SetPosition(*target, SampleLinear(std::get<std::vector<Keyframe<Vec3>>>(keys_), time));
        break;
    case AnimProperty::Scale:
        target->transform().SetLocalScale(SampleLinear(std::get<std::vector<Keyframe<Vec3>>>(keys_), time));
        break;
    case AnimProperty::Rotation:
        target->transform().SetLocalRotation(
            SampleLinear(std::get<std::vector<Keyframe<float>>>(keys_), time));
        break;
    case AnimProperty::Color:
        SetColour(*target, SampleLinear(std::get<std::vector<Keyframe<Color>>>(keys_), time));
        break;
    case AnimProperty::Sprite:
        SetSprite(*target, SampleStep(std::get<std::vector<Keyframe<std::string>>>(keys_), time));
        break;
    }
}

// Tracks run in list order, so when two drive the same property of one object, the later one wins.
void AnimationClip::Apply(GameObject& root, float time) const {
    for (const AnimationTrack& track : tracks)
        track.Apply(root, time);
}

} // namespace engine
