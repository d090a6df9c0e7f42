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
constexpr float kDodgeBeyond = 0.3f;
constexpr float kFallingDrift = 1;
// Platforms this far below the hero may still catch it; ones this far sideways from every enemy are no trap.
constexpr float kTrapDepth = 30;
constexpr float kTrapReach = 4;
constexpr float kTiny = 1e-4f; // a speed that stands for none
// An enemy's box is stretched by how far it may move up or down within a second at its speed, at most its
// travel (the bee's is up to 5), and a little more.
constexpr float kBeeTravel = 5;
constexpr float kSpiderTravel = 1;
constexpr float kOtherTravel = 0;
constexpr float kTravelHorizon = 1;
constexpr float kTravelMargin = 0.3f;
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
constexpr float kTiltCloseTime = 0.05f;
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

// What to keep clear of: the live enemies, and the platforms whose bounce would throw the hero into one.
struct DemoPlayer::Enemies {
    struct Seen {
        Box box;  // stretched by how far the enemy may travel up or down
        Box body; // where it is now
        Vec2 velocity;
        bool byPlatform = false; // a platform close by may bounce the hero into it
        bool trap = false;       // a platform to miss on the way down, not an enemy
    };
    static constexpr int kMax = 64;
    std::array<Seen, kMax> seen{};
    int count = 0;

    // Whether a platform is near enough that the hero can touch it and the enemy in one step.
    static bool NearPlatform(const Situation& s, const Box& enemy) {
        for (const engine::GameObject* object : s.game->objectManager->gameObject().Children()) {
            if (!object->ActiveInHierarchy() || object->GetComponent<skyhop::TileGrid>() == nullptr) continue;
            const Box tile = BoxOf(*object, kTileHalf);
            const Vec2 reach = s.heroHalf * 2 + tile.half + enemy.half;
            if (std::abs(tile.centre.x - enemy.centre.x) < reach.x &&
                std::abs(tile.centre.y - enemy.centre.y) < reach.y)
                return true;
        }
        return false;
    }

    // Whether a hero thrown up at v0 from centre height `from`, standing at x, can still get out of every
    // enemy's way on its way up; `delay` is the time until that throw.
    bool LetPass(const Situation& s, float x, float from, float v0, float delay) const {
        for (int i = 0; i < count; ++i) {
            const Seen& e = seen[i];
            if (e.trap) continue;
            const Band band = BandsOf(s, e, from, v0).front();
            if (!band.crossed || !band.rising) continue;
            // The enemy may turn at any moment, so it may be anywhere its speed carries it either way.
            const float room = Room(s, e) + std::abs(e.velocity.x) * (delay + band.leave);
            const float dodge = room - std::abs(s.Wrapped(x - e.box.centre.x));
            if (dodge > s.maxSpeed * std::max(0.0f, band.enter - kReaction) * kReachShare) return false;
        }
        return true;
    }

    // The x to steer for instead of x, so the hero passes beside the first enemy in its way. Touching one on
    // the way down is a stomp, but a bounce off a platform in the same step turns it into a touch from below.
    float Dodge(const Situation& s, float x) const {
        const Seen* first = nullptr;
        Band firstBand;
        for (int i = 0; i < count; ++i) {
            for (const Band& band : BandsOf(s, seen[i], s.hero.y, s.velocity.y)) {
                if (!band.crossed || (first != nullptr && band.enter >= firstBand.enter)) continue;
                if (band.rising ? seen[i].trap : !seen[i].byPlatform) continue;
                if (Clearance(s, seen[i], band, x) >= Room(s, seen[i])) continue;
                first = &seen[i];
                firstBand = band;
            }
        }
        if (first == nullptr) return x;
        // Pass on the side that stays clear, or else on the side that comes closest to it.
        const float room = Room(s, *first);
        const float reach = room + Drift(*first, firstBand, firstBand.leave) + kDodgeBeyond;
        float best = x;
        float bestClearance = -1;
        for (const float side : {-1.0f, 1.0f}) {
            const float candidate = first->box.centre.x + side * reach;
            const float clearance = std::min(Clearance(s, *first, firstBand, candidate), room);
            const bool better = clearance > bestClearance ||
                                (clearance == bestClearance &&
                                 std::abs(s.Wrapped(candidate - x)) < std::abs(s.Wrapped(best - x)));
            if (!better) continue;
            best = candidate;
            bestClearance = clearance;
        }
        return best;
    }

private:
    // A stretch of time, in seconds from now, in which the hero is at an enemy's height.
    struct Band {
        bool crossed = false;
        bool rising = false;
        float enter = 0;
        float leave = 0;
    };

    // When a hero at height y moving up at vy is at the enemy's height: at most once on the way up and once
    // on the way down, or once through the top of its jump. On the way down only where the enemy is now
    // counts.
    static std::array<Band, 2> BandsOf(const Situation& s, const Seen& e, float y, float vy) {
        std::array<Band, 2> bands = BandsAt(s, e.box, 0, y, vy);
        for (Band& band : bands) {
            if (!band.rising) band = {};
        }
        for (const Band& band : BandsAt(s, e.body, e.velocity.y, y, vy)) {
            if (band.crossed && !band.rising) bands.back() = band;
        }
        if (!bands.front().crossed) std::swap(bands.front(), bands.back());
        return bands;
    }

    // The same for a box that moves up at boxSpeed: the hero's height over it follows a throw at vy -
    // boxSpeed.
    static std::array<Band, 2> BandsAt(const Situation& s, const Box& box, float boxSpeed, float y,
                                       float vy) {
        std::array<Band, 2> bands{};
        const float g = s.gravity;
        const float v = vy - boxSpeed;
        const float low = box.centre.y - box.half.y - s.heroHalf.y;
        const float high = box.centre.y + box.half.y + s.heroHalf.y;
        const float top = v > 0 && g > 0 ? y + v * v / (2 * g) : y;
        if (g <= 0 || top < low) return bands;
        // The moments the centre is at a height over the box, on the way up and on the way down.
        const auto up = [&](float h) { return (v - std::sqrt(std::max(0.0f, v * v - 2 * g * (h - y)))) / g; };
        const auto down = [&](float h) {
            return (v + std::sqrt(std::max(0.0f, v * v - 2 * g * (h - y)))) / g;
        };
        // Whether the hero itself still rises when it gets there: that is what a touch is judged by.
        const auto band = [&](float enter, float leave) {
            return Band{true, vy - g * std::max(0.0f, enter) > 0, std::max(0.0f, enter), leave};
        };
        if (top <= high) {
            bands[0] = band(up(low), down(low));
            return bands;
        }
        int n = 0;
        if (up(high) > 0) bands[n++] = band(up(low), up(high));
        bands[n] = band(down(high), down(low));
        return bands;
    }

    static float Room(const Situation& s, const Seen& e) { return s.heroHalf.x + e.box.half.x + kDodgeRoom; }

    // How far the enemy may have got sideways after t seconds, either way since it may turn. On the way down
    // only a short stretch counts: a stomp there is harmless unless a bounce comes with it.
    static float Drift(const Seen& e, const Band& band, float t) {
        const float drift = std::abs(e.velocity.x) * t;
        return band.rising ? drift : std::min(drift, kFallingDrift);
    }

    // The least sideways distance between the hero heading for x and anywhere the enemy may have got to,
    // while the hero is at its height. Both move steadily between the moments looked at, so those moments
    // suffice: the ends of the band, the hero passing the enemy's place, its arrival and the end of the
    // drift's growth.
    static float Clearance(const Situation& s, const Seen& e, const Band& band, float x) {
        const float dx = s.Wrapped(x - s.hero.x);
        const float direction = dx >= 0 ? 1.0f : -1.0f;
        const float start = s.Wrapped(s.hero.x - e.box.centre.x);
        const auto gapAt = [&](float t) {
            const float moved =
                std::min(s.maxSpeed * t, std::abs(dx)); // at once: the worst case for the hero
            return std::abs(s.Wrapped(start + direction * moved)) - Drift(e, band, t);
        };
        float least = std::min(gapAt(band.enter), gapAt(band.leave));
        const float speed = std::max(s.maxSpeed, kTiny);
        const float drift = std::max(std::abs(e.velocity.x), kTiny);
        for (const float t : {-direction * start / speed, std::abs(dx) / speed, kFallingDrift / drift}) {
            if (t > band.enter && t < band.leave) least = std::min(least, gapAt(t));
        }
        return least;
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
    SeeTraps(s, enemies);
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
        const Box body = BoxOf(*object, kEnemyHalf);
        const Vec2 velocity = VelocityOf(*object, body.centre, s.now);
        Box box = body;
        box.half.y += std::min(TravelOf(enemy->currentEnemyType), std::abs(velocity.y) * kTravelHorizon) +
                      kTravelMargin;
        enemies.seen[enemies.count++] = {box, body, velocity, Enemies::NearPlatform(s, body)};
    }
}

void DemoPlayer::SeeTraps(const Situation& s, Enemies& hazards) {
    const int enemies = hazards.count;
    for (const engine::GameObject* object : s.game->objectManager->gameObject().Children()) {
        if (hazards.count == Enemies::kMax) break;
        if (!object->ActiveInHierarchy() || !object->CompareTag("Tile")) continue;
        const auto* tile = object->GetComponent<skyhop::TileGrid>();
        if (tile == nullptr || tile->currentTileType == TileType::BrokenBrown) continue;
        const Box box = BoxOf(*object, kTileHalf);
        const float line = box.centre.y + box.half.y + s.heroHalf.y;
        if (line > s.apex || line < s.hero.y - s.heroHalf.y - box.half.y - kTrapDepth) continue;
        const bool superJump = tile->currentTileType == TileType::SuperjumpRed;
        const float v0 = s.jumpSpeed * (superJump ? kSuperJumpFactor : 1);
        bool nearEnemy = false;
        for (int i = 0; i < enemies; ++i)
            nearEnemy =
                nearEnemy || std::abs(s.Wrapped(hazards.seen[i].body.centre.x - box.centre.x)) < kTrapReach;
        if (!nearEnemy || hazards.LetPass(s, box.centre.x, line, v0, s.FallTime(line))) continue;
        const Vec2 velocity =
            IsMoving(tile->currentTileType) ? VelocityOf(*object, box.centre, s.now) : Vec2{};
        hazards.seen[hazards.count++] = {box, box, velocity, true, true};
    }
}

float DemoPlayer::ChooseX(const Situation& s, const Enemies& enemies) {
    Aim aim = BestPlatform(s, enemies, Demand::SafeLanding);
    if (!aim.found) aim = BestPlatform(s, enemies, Demand::AnyLanding);
    if (!aim.found) aim = BestPlatform(s, enemies, Demand::NearestMiss);
    target_ = aim.platform;
    const float x = aim.found ? aim.x : s.hero.x;
    const float d = enemies.Dodge(s, x);
    return d;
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
