#include "autoplay/Steering.h"

#include "engine/input/InputCollector.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>

namespace autoplay {
namespace {

// Sliding: where the finger rests and turns back.
constexpr float kFingerRestHeight = 0.6f; // share of the screen height from the top, clear of the interface
constexpr float kFingerEdge = 0.05f;      // share of the screen width kept free at either side
constexpr float kFingerRecentre = 0.25f;  // the finger is put back in the middle when this far out and idle
constexpr float kMinSlidePixels = 0.5f;
constexpr float kIdleSlide = 0.05f; // world units: closer than this the hero is where it should be
// Tilt: the strongest reading given, the hero's tilt factor, the time to close a gap and the weakest effect.
constexpr float kMaxTilt = 0.35f;
constexpr float kTiltGain = 3;
constexpr float kTiltCloseTime = 0.05f;
constexpr float kMinTiltEffect = 0.2f;
// Tilt and keys: closer than this share of one physics step's travel counts as there.
constexpr float kStepShare = 0.6f;

} // namespace

void Steering::Toward(const Situation& s, engine::InputCollector& input, float dx) {
    if (s.mode != mode_) {
        ReleaseAll(input);
        mode_ = s.mode;
    }
    switch (s.mode) {
    case skyhop::Player::kSlidingMode:
        Slide(s, input, dx);
        break;
    case skyhop::Player::kTiltMode:
        TiltToward(s, input, dx);
        break;
    case skyhop::Player::kClickMode:
        KeysToward(s, input, dx);
        break;
    default:
        break;
    }
}

void Steering::LetGo(engine::InputCollector& input) {
    ReleaseAll(input);
    mode_ = 0;
}

void Steering::Slide(const Situation& s, engine::InputCollector& input, float dx) {
    if (!fingerDown_) {
        // The frame of the press only takes the finger on; moves follow from the next frame.
        fingerPoint_ = {s.screen.x / 2, s.screen.y * kFingerRestHeight};
        fingerId_ = input.NewFinger(fingerPoint_);
        fingerDown_ = true;
        return;
    }
    const float unitsPerPixel = s.player->moveScale * s.width / s.screen.x;
    if (unitsPerPixel <= 0) return;
    const float offCentre = std::abs(fingerPoint_.x - s.screen.x / 2);
    if (std::abs(dx) < kIdleSlide) {
        if (offCentre > s.screen.x * kFingerRecentre) ReleaseAll(input); // back to the middle while idle
        return;
    }
    const float reach = Situation::kSlideSpeed * s.frame;
    const float pixels = std::clamp(dx, -reach, reach) / unitsPerPixel;
    if (std::abs(pixels) < kMinSlidePixels) return;
    const float next = fingerPoint_.x + pixels;
    if (next < s.screen.x * kFingerEdge || next > s.screen.x * (1 - kFingerEdge)) {
        ReleaseAll(input); // out of room: lift the finger and put it down again in the middle
        return;
    }
    fingerPoint_.x = next;
    input.FingerMove(fingerId_, fingerPoint_);
}

void Steering::TiltToward(const Situation& s, engine::InputCollector& input, float dx) {
    float reading = 0;
    const float speed = s.maxSpeed;
    if (speed > 0 && std::abs(dx) > speed * s.fixedStep * kMinTiltEffect * kStepShare) {
        const float effect =
            std::clamp(std::abs(dx) / (speed * kTiltCloseTime), kMinTiltEffect, kMaxTilt * kTiltGain);
        reading = std::copysign(effect / kTiltGain, dx);
    }
    if (reading != tilt_) {
        input.Tilt(reading);
        tilt_ = reading;
    }
}

void Steering::KeysToward(const Situation& s, engine::InputCollector& input, float dx) {
    const float band = s.maxSpeed * s.fixedStep * kStepShare;
    const bool right = dx > band;
    const bool left = dx < -band;
    if (right != rightHeld_) {
        right ? input.KeyDown(engine::ArrowKey::Right) : input.KeyUp(engine::ArrowKey::Right);
        rightHeld_ = right;
    }
    if (left != leftHeld_) {
        left ? input.KeyDown(engine::ArrowKey::Left) : input.KeyUp(engine::ArrowKey::Left);
        leftHeld_ = left;
    }
}

void Steering::ReleaseAll(engine::InputCollector& input) {
    if (fingerDown_) input.FingerUp(fingerId_);
    fingerDown_ = false;
    if (leftHeld_) input.KeyUp(engine::ArrowKey::Left);
    if (rightHeld_) input.KeyUp(engine::ArrowKey::Right);
    leftHeld_ = false;
    rightHeld_ = false;
    if (tilt_ != 0) input.Tilt(0);
    tilt_ = 0;
}

} // namespace autoplay
