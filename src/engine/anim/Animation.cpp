/*
 * Plays one clip at a time by moving a clock and applying the clip's tracks to the object. Play
 * picks the clip and resets the clock, then Update advances it each frame until the clip ends,
 * loops or is stopped.
 */
#include "engine/anim/Animation.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <string>

namespace engine {

Animation::Animation(const Animation& other)
    : Component(other), clips(other.clips), playAutomatically(other.playAutomatically),
      unscaledTime(other.unscaledTime) {}

int Animation::Find(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // An empty name matches the first clip.
        if (name.empty() || clips[i].name == name) return static_cast<int>(i);
    }
    Warn("animation: " + gameObject().Path() + " has no clip \"" + std::string(name) + "\"");
    return -1;
}

void Animation::Play(std::string_view name) {
    const int index = Find(name);
    if (index < 0) return;
    playing_ = index;
    time_ = 0;
    clips[static_cast<std::size_t>(index)].Apply(gameObject(), 0);
}

void Animation::Stop() {
    playing_ = -1;
}

float Animation::ClipLength(std::string_view name) const {
    const int index = Find(name);
    return index < 0 ? 0 : clips[static_cast<std::size_t>(index)].length;
}

void Animation::OnEnable() {
    if (playAutomatically && !clips.empty()) Play();
}

void Animation::Update() {
    // clips is public and may have shrunk since Play, so the index is checked again.
    if (playing_ < 0 || playing_ >= static_cast<int>(clips.size())) return;
    time_ += unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
    const AnimationClip& clip = clips[static_cast<std::size_t>(playing_)];
    if (time_ < clip.length) {
        clip.Apply(gameObject(), time_);
    } else if (clip.loop && clip.length > 0) {
        // Keeps the overshoot, so loops stay in time: 4.5 s into a 2 s clip becomes 0.5.
        time_ = std::fmod(time_, clip.length);
        clip.Apply(gameObject(), time_);
    } else {
        // The last frame exactly, whatever the frame step was.
        clip.Apply(gameObject(), clip.length);
        playing_ = -1;
    }
}

} // namespace engine
