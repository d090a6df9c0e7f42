#pragma once

#include "engine/Math.h"
#include "engine/scene/Handle.h"
#include "world/TileType.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace skyhop {
class GameManager;
class Player;
} // namespace skyhop

namespace autoplay {

struct Box {
    engine::Vec2 centre;
    engine::Vec2 half;
};

// The sideways course of something that shuttles between two turning points, as far as it has been seen.
struct Shuttle {
    float low = 0;
    float high = 0;
    bool turnedLow = false;
    bool turnedHigh = false;
    float heading = 0; // the sign of its last sideways move
};

// What the player sees of the hero and the view this frame.
struct View {
    const skyhop::GameManager* game = nullptr;
    const skyhop::Player* player = nullptr;
    engine::Vec2 hero;     // centre of the hero's box
    engine::Vec2 heroHalf; // half size of the hero's box
    engine::Vec2 velocity;
    engine::Vec2 screen; // pixels
    float gravity = 0;   // downward acceleration, positive
    float apex = 0;      // highest centre height of the current jump
    float jumpSpeed = 0; // upward speed right after a normal jump
    float maxSpeed = 0;  // sideways speed the control mode allows
    float width = 0;     // view width, also the wrap-around period
    float frame = 0;     // seconds of the last frame
    float fixedStep = 0; // seconds of a physics step
    float cameraY = 0;
    double now = 0;
    int mode = 0; // the control mode
    bool rising = false;
    bool flying = false;
    bool bold = false; // stalled: landings need not be clear of enemies

    static constexpr float kSuperJumpFactor = 1.25f;
    static constexpr float kReaction = 0.05f; // seconds
    static constexpr float kReachShare = 0.85f;
    // A sliding finger's top speed, in world units of hero travel per second.
    static constexpr float kSlideSpeed = 16;

    // The shorter way from the hero's x by dx, through a side edge if that is shorter. The same value as
    // std::remainder(dx, width), which costs more: within one width the sum is exact (Sterbenz).
    float Wrapped(float dx) const {
        const float distance = std::abs(dx);
        if (distance <= width / 2) return dx;
        if (distance < width) return dx - std::copysign(width, dx);
        return std::remainder(dx, width);
    }
    // The upward speed a bounce off a platform of this kind gives.
    float ThrowSpeed(skyhop::TileType kind) const {
        return jumpSpeed * (kind == skyhop::TileType::SuperjumpRed ? kSuperJumpFactor : 1);
    }
    // How far sideways a plan counts on the hero getting within t seconds: after a person's delay before a
    // correction shows, at a share of the full speed.
    float Reach(float t) const { return maxSpeed * std::max(0.0f, t - kReaction) * kReachShare; }
    // Seconds until the hero's centre comes down to height y on this jump.
    float FallTime(float y) const {
        if (gravity <= 0) return 0;
        const float vy = velocity.y;
        return (vy + std::sqrt(std::max(0.0f, vy * vy - 2 * gravity * (y - hero.y)))) / gravity;
    }
};

// The view and the platforms that bounce, looked at once a frame. Kept from frame to frame, so the room for
// the platforms is not cleared every time.
struct Situation : View {
    struct Platform {
        engine::ObjectHandle object;
        Box box;
        skyhop::TileType kind = skyhop::TileType::NormalGreen;
        bool dropping = false; // falling away after its one bounce
        engine::Vec2 velocity;
        Shuttle course;

        bool Moving() const { return Moves(kind); }
        static bool Moves(skyhop::TileType kind) {
            return kind == skyhop::TileType::HorizontalmoveBlue || kind == skyhop::TileType::VerticalmoveBlue;
        }
    };
    static constexpr int kMaxPlatforms = 128;
    std::array<Platform, kMaxPlatforms> platforms{};
    int platformCount = 0;

    // A new frame: a fresh view and no platforms.
    void Clear() {
        static_cast<View&>(*this) = View();
        platformCount = 0;
    }
};

} // namespace autoplay
