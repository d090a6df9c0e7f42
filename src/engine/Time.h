#pragma once

namespace engine {

// Frame timing as the components see it. The scene advances it once per frame.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    float deltaTime = 0;         // this frame's game time: min(real delta, cap) x timeScale
    float unscaledDeltaTime = 0; // this frame's real time, capped
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1;
    double time = 0;         // game time since the scene was first stepped
    double unscaledTime = 0; // real frame time since then
    long frameCount = 0;
};

} // namespace engine
