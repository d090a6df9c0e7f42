#pragma once

#include "engine/Math.h"

#include <limits>

namespace engine {

inline constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

// Moves current toward target like a critically damped spring that settles in about smoothTime seconds,
// never past the target. velocity is carried between calls; maxSpeed caps the speed (kNoSpeedLimit for none).
// A deltaTime of 0 leaves current and velocity as they are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// Per component, each with its own velocity.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);

} // namespace engine
