/*
 * Takes one spring step toward a target, with the caller's velocity as the state between steps.
 * The gap is limited first, the step is computed from it, and a crossing is pulled back onto the
 * target. The vector form limits speed per axis.
 */
#include "engine/tween/SmoothDamp.h"

#include <algorithm>

namespace engine {
namespace {

// A smoothing time of 0 would divide by zero; this one snaps within a frame.
constexpr float kMinSmoothTime = 0.0001f;

} // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Written as a negation so that a NaN step also returns here.
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // A close approximation of exp(-x) that stays stable for large steps.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = maxSpeed * smoothTime;
    // With maxSpeed 5 and smoothTime 0.5, a gap of 10 counts as 2.5.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float next = clampedTarget + (change + temp) * decay;

    const bool wasBelow = target > current;
    const bool isAbove = next > target;
    // From 0 toward 10, a next of 10.2 makes both flags true; from 10 toward 0, -0.1 makes both
    // false.
    if (wasBelow == isAbove) {
        next = target;
        velocity = 0;
    }
    return next;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}

} // namespace engine
