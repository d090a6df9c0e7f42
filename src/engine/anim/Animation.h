#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace engine {

// Plays one clip at a time on its object and the descendants the clip's tracks name.
class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    bool playAutomatically = false; // play the first clip whenever the component is enabled
    bool unscaledTime = false;      // advance with real time, so it runs while the game is paused

    Animation() = default;
    // A copy takes the clips and options; it starts out not playing.
    Animation(const Animation& other);

    // Plays the named clip from the start (the first clip for an empty name), applying its first frame
    // at once. An unknown name is logged and ignored.
    void Play(std::string_view name = {});
    // Stops advancing and leaves every animated value where it is.
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    // The clip's length in seconds; 0 (and a log line) for an unknown name.
    float ClipLength(std::string_view name) const;

    void OnEnable() override;
    void Update() override;

private:
    // The index of the named clip, or -1 (after a log line) when there is none.
    int Find(std::string_view name) const;

    int playing_ = -1; // an index, so the clip list may grow while a clip plays
    float time_ = 0;
};

} // namespace engine
