// Playing the tracks on a scene: sampling the keys and setting the targets' properties. Apart from the
// tracks' construction (AnimationClip.cpp), which the set-up loader uses without a scene.

#include "engine/anim/AnimationClip.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// The pair of keys around time: the last key at or before it and the one after. Both are the same key
// before the first and after the last, which holds the end values.
template <class T>
std::pair<const Keyframe<T>*, const Keyframe<T>*> Around(const std::vector<Keyframe<T>>& keys, float time) {
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe<T>& key) { return t < key.time; });
    if (next == keys.begin()) return {&keys.front(), &keys.front()};
    if (next == keys.end()) return {&keys.back(), &keys.back()};
    return {&*(next - 1), &*next};
}

template <class T> T SampleLinear(const std::vector<Keyframe<T>>& keys, float time) {
    const auto [before, after] = Around(keys, time);
    if (before == after) return before->value;
    return Lerp(before->value, after->value, (time - before->time) / (after->time - before->time));
}

const std::string& SampleStep(const std::vector<Keyframe<std::string>>& keys, float time) {
    return Around(keys, time).first->value;
}

void SetPosition(GameObject& target, Vec3 position) {
    // Layout places interface elements from their anchored position, so that is what moves them.
    if (RectTransform* rect = target.GetComponent<RectTransform>()) {
        rect->anchoredPosition = position.xy();
        return;
    }
    target.transform().SetLocalPosition(position);
}

void SetColour(GameObject& target, Color colour) {
    if (SpriteRenderer* sprite = target.GetComponent<SpriteRenderer>()) sprite->color = colour;
    if (Graphic* graphic = target.GetComponent<Graphic>()) graphic->color = colour;
}

void SetSprite(GameObject& target, const std::string& name) {
    if (SpriteRenderer* sprite = target.GetComponent<SpriteRenderer>()) sprite->sprite = name;
    if (Image* image = target.GetComponent<Image>()) image->sprite = name;
}

} // namespace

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

void AnimationClip::Apply(GameObject& root, float time) const {
    for (const AnimationTrack& track : tracks)
        track.Apply(root, time);
}

} // namespace engine
