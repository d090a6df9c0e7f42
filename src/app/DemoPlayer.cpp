#include "app/DemoPlayer.h"

#include "engine/input/InputCollector.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "pickups/Enemy.h"
#include "player/Player.h"
#include "world/ObjectManager.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using engine::Vec2;
using skyhop::EnemyType;
using skyhop::TileType;

// Half sizes assumed for an object without a box, world units.
constexpr Vec2 kHeroHalf{0.45f, 0.55f};
constexpr Vec2 kTileHalf{0.8f, 0.2f};
constexpr Vec2 kEnemyHalf{0.5f, 0.5f};

// How deep the hero's box should reach over a platform sideways when it lands.
constexpr float kLandingOverlap = 0.35f;
// How far the top of a jump must pass above a platform's landing line, so the hero leaves it and falls in.
constexpr float kClearance = 0.25f;
// A person's delay before a correction shows, seconds.
constexpr float kReaction = 0.05f;
// The share of the full sideways speed a plan counts on.
constexpr float kReachShare = 0.85f;
// Choice weights, in world units of height: the super jump's worth, a moving platform's risk, and the bonus
// of the platform already aimed at (so the aim does not flicker between two equal choices).
constexpr float kSuperJumpBonus = 2.5f;
constexpr float kMovingMalus = 0.75f;
constexpr float kKeepBonus = 0.5f;
constexpr float kSuperJumpFactor = 1.25f;
// Landing at a platform's side, as a share of the sideways room, to keep away from an enemy above it.
constexpr float kSideLanding = 0.9f;
// Room kept between the hero's box and an enemy's box while passing it on the way up.
constexpr float kDodgeRoom = 0.35f;
constexpr float kDodgeBeyond = 0.1f;
// An enemy's box is stretched by how far it may move up or down; the bee travels up to 5.
constexpr float kBeeTravel = 5;
constexpr float kSpiderTravel = 1;
constexpr float kOtherTravel = 0.3f;
// Faster than this between two looks means the object was put somewhere new, not that it travelled.
constexpr float kMaxTrackedSpeed = 30;

// Sliding: the finger's top speed (in world units of hero travel per second) and where it rests and turns
// back.
constexpr float kSlideSpeed = 16;
constexpr float kFingerRestHeight = 0.6f; // share of the screen height from the top, clear of the interface
constexpr float kFingerEdge = 0.05f;      // share of the screen width kept free at either side
constexpr float kFingerRecentre = 0.25f;  // the finger is put back in the middle when this far out and idle
constexpr float kMinSlidePixels = 0.5f;
constexpr float kIdleSlide = 0.05f; // world units: closer than this the hero is where it should be
// Tilt: the strongest reading given, the hero's tilt factor, the time to close a gap and the weakest effect.
constexpr float kMaxTilt = 0.35f;
constexpr float kTiltGain = 3;
constexpr float kTiltCloseTime = 0.1f;
constexpr float kMinTiltEffect = 0.2f;
// Tilt and keys: closer than this share of one physics step's travel counts as there.
constexpr float kStepShare = 0.6f;
constexpr float kDefaultFrame = 1.0f / 60.0f;

struct Box {
    Vec2 centre;
    Vec2 half;
};

Box BoxOf(const engine::GameObject& object, Vec2 fallbackHalf) {
    const engine::Vec3 position = object.transform().Position();
    const auto* box = object.GetComponent<engine::BoxCollider2D>();
    if (box == nullptr) return {position.xy(), fallbackHalf};
    const engine::Vec3 scale = object.transform().LossyScale();
    const Vec2 size = box->Size();
    const Vec2 offset = box->Offset();
    return {{position.x + offset.x * scale.x, position.y + offset.y * scale.y},
            {size.x * std::abs(scale.x) / 2, size.y * std::abs(scale.y) / 2}};
}

float TravelOf(EnemyType type) {
    switch (type) {
    case EnemyType::YellowBlueBee:
        return kBeeTravel;
    case EnemyType::PurpleSpider:
        return kSpiderTravel;
    default:
        return kOtherTravel;
    }
}

bool IsMoving(TileType type) {
    return type == TileType::HorizontalmoveBlue || type == TileType::VerticalmoveBlue;
}

// Seconds a body thrown up at speed v0 against gravity g takes to rise by height h (0 when h <= 0).
float RiseTime(float v0, float g, float h) {
    if (h <= 0) return 0;
    if (g <= 0) return v0 > 0 ? h / v0 : 0;
    return (v0 - std::sqrt(std::max(0.0f, v0 * v0 - 2 * g * h))) / g;
}

} // namespace

// What the player sees of the hero and the view this frame.
struct DemoPlayer::Situation {
    const skyhop::GameManager* game = nullptr;
    const skyhop::Player* player = nullptr;
    Vec2 hero;     // centre of the hero's box
    Vec2 heroHalf; // half size of the hero's box
    Vec2 velocity;
    Vec2 screen;         // pixels
    float gravity = 0;   // downward acceleration, positive
    float apex = 0;      // highest centre height of the current jump
    float jumpSpeed = 0; // upward speed right after a normal jump
    float maxSpeed = 0;  // sideways speed the control mode allows
    float width = 0;     // view width, also the wrap-around period
    float frame = 0;     // seconds of the last frame
    float fixedStep = 0; // seconds of a physics step
    double now = 0;
    bool rising = false;
    bool flying = false;

    // The shorter way from the hero's x by dx, through a side edge if that is shorter.
    float Wrapped(float dx) const { return std::remainder(dx, width); }
    // Seconds until the hero's centre comes down to height y on this jump.
    float FallTime(float y) const {
        if (gravity <= 0) return 0;
        const float vy = velocity.y;
        return (vy + std::sqrt(std::max(0.0f, vy * vy - 2 * gravity * (y - hero.y)))) / gravity;
    }
};

// The live enemies, each box stretched by its vertical travel.
struct DemoPlayer::Enemies {
    struct Seen {
        Box box;
        Vec2 velocity;
    };
    static constexpr int kMax = 32;
    std::array<Seen, kMax> seen{};
    int count = 0;

    // Whether a hero thrown up at v0 from centre height `from`, standing at x, can still get out of every
    // enemy's way; `delay` is the time until that throw.
    bool LetPass(const Situation& s, float x, float from, float v0, float delay) const {
        const float apex = s.gravity > 0 ? from + v0 * v0 / (2 * s.gravity) : from;
        for (int i = 0; i < count; ++i) {
            const Seen& e = seen[i];
            const float meet = e.box.centre.y - e.box.half.y - s.heroHalf.y;
            const float leave = e.box.centre.y + e.box.half.y + s.heroHalf.y;
            if (leave < from || meet > apex) continue;
            const float t = RiseTime(v0, s.gravity, meet - from);
            const float ex = e.box.centre.x + e.velocity.x * (delay + t);
            const float room = s.heroHalf.x + e.box.half.x + kDodgeRoom;
            const float dodge = room - std::abs(s.Wrapped(x - ex));
            if (dodge > s.maxSpeed * std::max(0.0f, t - kReaction) * kReachShare) return false;
        }
        return true;
    }

    // The x to steer for instead of x while rising, so the hero passes beside the first enemy in its way.
    float Dodge(const Situation& s, float x) const {
        float soonest = 0;
        float dodgeX = x;
        bool threatened = false;
        for (int i = 0; i < count; ++i) {
            const Seen& e = seen[i];
            const float meet = e.box.centre.y - e.box.half.y - s.heroHalf.y;
            const float leave = e.box.centre.y + e.box.half.y + s.heroHalf.y;
            if (leave < s.hero.y || meet > s.apex) continue;
            const float t = RiseTime(s.velocity.y, s.gravity, meet - s.hero.y);
            if (threatened && t >= soonest) continue;
            const float ex = e.box.centre.x + e.velocity.x * t;
            const float room = s.heroHalf.x + e.box.half.x + kDodgeRoom;
            const float reach = s.maxSpeed * t;
            const float heroAt = s.hero.x + std::clamp(s.Wrapped(x - s.hero.x), -reach, reach);
            if (std::abs(s.Wrapped(heroAt - ex)) >= room) continue;
            // Pass on the side nearer to where the hero is now.
            const float side = s.Wrapped(s.hero.x - ex) >= 0 ? 1.0f : -1.0f;
            dodgeX = ex + side * (room + kDodgeBeyond);
            soonest = t;
            threatened = true;
        }
        return dodgeX;
    }
};

void DemoPlayer::Steer(const engine::Scene& scene, engine::InputCollector& input) {
    Situation s;
    if (!Look(scene, s)) {
        ReleaseAll(input);
        mode_ = 0;
        return;
    }
    const int mode = s.player->OperationMode;
    if (mode != mode_) {
        ReleaseAll(input);
        mode_ = mode;
    }
    Enemies enemies;
    SeeEnemies(s, enemies);
    const float dx = s.flying ? 0 : s.Wrapped(ChooseX(s, enemies) - s.hero.x);
    switch (mode) {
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

bool DemoPlayer::Look(const engine::Scene& scene, Situation& s) const {
    const skyhop::GameManager* game = skyhop::GameManager::Instance();
    if (game == nullptr || game->GameState != skyhop::GameState::Game || game->player == nullptr ||
        game->objectManager == nullptr || !game->player->ActiveInHierarchy())
        return false;
    const auto* player = game->player->GetComponent<skyhop::Player>();
    if (player == nullptr || player->playerIsDead) return false;
    const engine::Rigidbody2D& body = player->Body();
    const Box hero = BoxOf(*game->player, kHeroHalf);

    s.game = game;
    s.player = player;
    s.hero = hero.centre;
    s.heroHalf = hero.half;
    s.velocity = body.Velocity();
    s.screen = scene.input.screenSize;
    s.width = game->rightEdge - game->leftEdge;
    s.gravity = -engine::PhysicsWorld::kDefaultGravity.y * body.GravityScale();
    s.jumpSpeed = player->jumpForce / body.Mass();
    s.flying = player->isFly || body.Type() == engine::BodyType::Kinematic;
    s.rising = s.velocity.y > 0;
    s.apex = s.rising && s.gravity > 0 ? s.hero.y + s.velocity.y * s.velocity.y / (2 * s.gravity) : s.hero.y;
    s.frame = scene.time.unscaledDeltaTime > 0 ? scene.time.unscaledDeltaTime : kDefaultFrame;
    s.fixedStep = scene.time.fixedDeltaTime;
    s.now = scene.time.time;
    switch (player->OperationMode) {
    case skyhop::Player::kSlidingMode:
        s.maxSpeed = kSlideSpeed;
        break;
    case skyhop::Player::kTiltMode:
    case skyhop::Player::kClickMode:
        s.maxSpeed = player->moveSpeed;
        break;
    default:
        s.maxSpeed = 0;
        break;
    }
    return s.width > 0 && s.screen.x > 0;
}

void DemoPlayer::SeeEnemies(const Situation& s, Enemies& enemies) {
    const engine::GameObject* parent = s.game->objectManager->enemyParent;
    if (parent == nullptr) return;
    for (const engine::GameObject* object : parent->Children()) {
        if (enemies.count == Enemies::kMax) break;
        if (!object->ActiveInHierarchy() || !object->CompareTag("Enemy")) continue;
        const auto* enemy = object->GetComponent<skyhop::Enemy>();
        const auto* shape = object->GetComponent<engine::Collider2D>();
        if (enemy == nullptr || shape == nullptr || !shape->Enabled())
            continue; // a stomped one falls harmless
        Box box = BoxOf(*object, kEnemyHalf);
        const Vec2 velocity = VelocityOf(*object, box.centre, s.now);
        box.half.y += TravelOf(enemy->currentEnemyType);
        enemies.seen[enemies.count++] = {box, velocity};
    }
}

float DemoPlayer::ChooseX(const Situation& s, const Enemies& enemies) {
    Aim aim = BestPlatform(s, enemies, Demand::SafeLanding);
    if (!aim.found) aim = BestPlatform(s, enemies, Demand::AnyLanding);
    if (!aim.found) aim = BestPlatform(s, enemies, Demand::NearestMiss);
    target_ = aim.platform;
    const float x = aim.found ? aim.x : s.hero.x;
    return s.rising ? enemies.Dodge(s, x) : x;
}

DemoPlayer::Aim DemoPlayer::BestPlatform(const Situation& s, const Enemies& enemies, Demand demand) {
    Aim best;
    for (const engine::GameObject* object : s.game->objectManager->gameObject().Children()) {
        if (!object->ActiveInHierarchy() || !object->CompareTag("Tile")) continue;
        const auto* tile = object->GetComponent<skyhop::TileGrid>();
        if (tile == nullptr || tile->currentTileType == TileType::BrokenBrown) continue;
        if (tile->Body().GravityScale() > 0) continue; // dropping away after its one bounce
        const Box box = BoxOf(*object, kTileHalf);
        const bool moving = IsMoving(tile->currentTileType);
        const Vec2 drift = moving ? VelocityOf(*object, box.centre, s.now) : Vec2{};

        // The height of the hero's centre when its feet touch the platform's top, where it will be then.
        const float restingLine = box.centre.y + box.half.y + s.heroHalf.y;
        if (s.apex < restingLine + kClearance) continue;
        if (!s.rising && s.hero.y < restingLine) continue;
        const float t = s.FallTime(restingLine);
        const float line = restingLine + drift.y * t;
        if (s.apex < line + kClearance) continue;
        const float x = box.centre.x + drift.x * t;

        const float room = s.heroHalf.x + box.half.x - kLandingOverlap;
        const float reach = s.maxSpeed * std::max(0.0f, t - kReaction) * kReachShare;
        const float need = std::max(0.0f, std::abs(s.Wrapped(x - s.hero.x)) - room);
        const bool superJump = tile->currentTileType == TileType::SuperjumpRed;
        float aimX = x;
        float score = line + (superJump ? kSuperJumpBonus : 0) - (moving ? kMovingMalus : 0);
        if (demand == Demand::NearestMiss) {
            score = reach - need;
        } else {
            if (need > reach) continue;
            if (demand == Demand::SafeLanding) {
                const float v0 = s.jumpSpeed * (superJump ? kSuperJumpFactor : 1);
                bool safe = enemies.LetPass(s, aimX, line, v0, t);
                for (const float side : {-1.0f, 1.0f}) {
                    if (safe) break;
                    const float sideX = x + side * room * kSideLanding;
                    const float sideNeed = std::abs(s.Wrapped(sideX - s.hero.x)) - room * (1 - kSideLanding);
                    if (sideNeed > reach) continue;
                    safe = enemies.LetPass(s, sideX, line, v0, t);
                    if (safe) aimX = sideX;
                }
                if (!safe) continue;
            }
        }
        if (object->Handle() == target_) score += kKeepBonus;
        if (!best.found || score > best.score) best = {aimX, score, true, object->Handle()};
    }
    return best;
}

void DemoPlayer::Slide(const Situation& s, engine::InputCollector& input, float dx) {
    if (!fingerDown_) {
        // The frame of the press only takes the finger on; moves follow from the next frame.
        fingerPoint_ = {s.screen.x / 2, s.screen.y * kFingerRestHeight};
        input.FingerDown(++fingerId_, fingerPoint_);
        fingerDown_ = true;
        return;
    }
    const float unitsPerPixel = s.player->moveScale * s.width / s.screen.x;
    if (unitsPerPixel <= 0) return;
    const float offCentre = std::abs(fingerPoint_.x - s.screen.x / 2);
    if (std::abs(dx) < kIdleSlide) {
        if (offCentre > s.screen.x * kFingerRecentre)
            ReleaseAll(input); // put it back in the middle while idle
        return;
    }
    const float reach = kSlideSpeed * s.frame;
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

void DemoPlayer::TiltToward(const Situation& s, engine::InputCollector& input, float dx) {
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

void DemoPlayer::KeysToward(const Situation& s, engine::InputCollector& input, float dx) {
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

void DemoPlayer::ReleaseAll(engine::InputCollector& input) {
    if (fingerDown_) input.FingerUp(fingerId_);
    fingerDown_ = false;
    if (leftHeld_) input.KeyUp(engine::ArrowKey::Left);
    if (rightHeld_) input.KeyUp(engine::ArrowKey::Right);
    leftHeld_ = false;
    rightHeld_ = false;
    if (tilt_ != 0) input.Tilt(0);
    tilt_ = 0;
}

Vec2 DemoPlayer::VelocityOf(const engine::GameObject& object, Vec2 position, double now) {
    const engine::ObjectHandle handle = object.Handle();
    Track* track = nullptr;
    for (Track& t : tracks_) {
        if (t.object == handle) track = &t;
    }
    if (track == nullptr) {
        tracks_[nextTrack_] = {handle, position, {}, now};
        nextTrack_ = (nextTrack_ + 1) % kTracks;
        return {};
    }
    if (now > track->seenAt) {
        const Vec2 velocity = (position - track->position) / static_cast<float>(now - track->seenAt);
        track->velocity = velocity.Length() > kMaxTrackedSpeed ? Vec2{} : velocity;
        track->position = position;
        track->seenAt = now;
    }
    return track->velocity;
}

} // namespace app
