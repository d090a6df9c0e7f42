#include "app/DemoPlayer.h"

#include "engine/input/InputCollector.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "pickups/Enemy.h"
#include "player/Player.h"
#include "world/ObjectManager.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Room kept between the hero's box and an enemy's box while passing it, and beyond that when dodging.
constexpr float kDodgeRoom = 0.35f;
constexpr float kDodgeBeyond = 0.3f;
// On the way down an enemy only matters where a platform may bounce the hero into it; so close by only.
constexpr float kFallingDrift = 1;
// An enemy's box is stretched by how far it may move up or down within a second at its speed, at most its
// travel (the bee's is up to 5), and a little more.
constexpr float kBeeTravel = 5;
constexpr float kSpiderTravel = 1;
constexpr float kOtherTravel = 0;
constexpr float kTravelHorizon = 1;
constexpr float kTravelMargin = 0.3f;
// How far off a shuttling enemy may be from where its seen course puts it.
constexpr float kCourseSlack = 0.2f;
// Looks at the hero's way past an enemy this often, seconds.
constexpr float kSampleStep = 1.0f / 30;
constexpr int kMaxSamples = 90;
constexpr int kMaxThreats = 16;
// Platforms this far below the hero may still catch it; ones this far sideways from every enemy are no trap.
constexpr float kTrapDepth = 30;
constexpr float kTrapReach = 4;
// Faster than this between two looks means the object was put somewhere new, not that it travelled.
constexpr float kMaxTrackedSpeed = 30;
constexpr float kTiny = 1e-4f;
// Without a camera rise for this long the player stops minding enemies above its landings: better a risk
// than bouncing in place for ever.
constexpr double kStallSeconds = 8;
constexpr float kRise = 1;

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

// Where something moving sideways may be after t seconds: the middle and the half width of that stretch.
struct Spot {
    float centre = 0;
    float spread = 0;
};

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
    float cameraY = 0;
    double now = 0;
    bool rising = false;
    bool flying = false;
    bool bold = false; // stalled: landings need not be clear of enemies

    // The platforms that bounce, looked at once a frame.
    struct Platform {
        engine::ObjectHandle object;
        Box box;
        TileType kind = TileType::NormalGreen;
        bool dropping = false; // falling away after its one bounce
        Vec2 velocity;
        Shuttle course;
    };
    static constexpr int kMaxPlatforms = 128;
    std::array<Platform, kMaxPlatforms> platforms{};
    int platformCount = 0;

    // The shorter way from the hero's x by dx, through a side edge if that is shorter. The same value as
    // std::remainder(dx, width), which costs more: within one width the sum is exact (Sterbenz).
    float Wrapped(float dx) const {
        const float distance = std::abs(dx);
        if (distance <= width / 2) return dx;
        if (distance < width) return dx - std::copysign(width, dx);
        return std::remainder(dx, width);
    }
    // Seconds until the hero's centre comes down to height y on this jump.
    float FallTime(float y) const {
        if (gravity <= 0) return 0;
        const float vy = velocity.y;
        return (vy + std::sqrt(std::max(0.0f, vy * vy - 2 * gravity * (y - hero.y)))) / gravity;
    }
};

// What to keep clear of: the live enemies, and the platforms whose bounce would throw the hero into one.
struct DemoPlayer::Hazards {
    struct Seen {
        Box box;  // stretched by how far the enemy may travel up or down
        Box body; // where it is now
        Vec2 velocity;
        Shuttle course;
        bool byPlatform = false; // a platform close by may bounce the hero into it
        bool trap = false;       // a platform to miss on the way down, not an enemy
    };
    static constexpr int kMax = 64;
    std::array<Seen, kMax> seen{};
    int count = 0;

    // Whether a platform is near enough that the hero can touch it and the enemy in one step.
    static bool NearPlatform(const Situation& s, const Box& enemy) {
        for (int i = 0; i < s.platformCount; ++i) {
            const Box& tile = s.platforms[i].box;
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
            const int steps = Steps(band);
            for (int k = 0; k <= steps; ++k) {
                const float t = band.enter + (band.leave - band.enter) * static_cast<float>(k) / steps;
                const Spot spot = SpotAt(e, band, delay + t);
                const float dodge = Room(s, e) + spot.spread - std::abs(s.Wrapped(x - spot.centre));
                if (dodge > s.maxSpeed * std::max(0.0f, t - kReaction) * kReachShare) return false;
            }
        }
        return true;
    }

    // The x to steer for instead of x, so the hero passes beside the hazards in its way before it lands
    // `horizon` seconds from now. Touching an enemy on the way down is a stomp, but a bounce off a platform
    // in the same step turns it into a touch from below. Traps are only missed when a safe landing is in
    // reach.
    float Dodge(const Situation& s, float x, float horizon, bool missTraps) const {
        // The hazards' bands in the way, and the sides to pass them on.
        std::array<std::pair<int, Band>, kMaxThreats> threats{};
        int threatCount = 0;
        for (int i = 0; i < count && threatCount < kMaxThreats; ++i) {
            for (Band band : BandsOf(s, seen[i], s.hero.y, s.velocity.y)) {
                if (!band.crossed || band.enter > horizon) continue;
                if (band.rising ? seen[i].trap : !seen[i].byPlatform) continue;
                if (seen[i].trap && !missTraps) continue;
                band.leave = std::min(band.leave, horizon);
                if (threatCount < kMaxThreats) threats[threatCount++] = {i, band};
            }
        }
        // How much room the hero heading for a place keeps from the closest of them (negative: too little).
        const auto margin = [&](float place) {
            float least = std::numeric_limits<float>::infinity();
            for (int k = 0; k < threatCount; ++k) {
                const Seen& e = seen[threats[k].first];
                least = std::min(least, Clearance(s, e, threats[k].second, place) - Room(s, e));
            }
            return least;
        };
        float best = x;
        float bestMargin = std::min(margin(x), 0.0f);
        if (bestMargin >= 0) return x;
        for (int k = 0; k < threatCount; ++k) {
            const Seen& e = seen[threats[k].first];
            const Band& band = threats[k].second;
            for (const float t : {band.enter, (band.enter + band.leave) / 2, band.leave}) {
                const Spot spot = SpotAt(e, band, t);
                for (const float side : {-1.0f, 1.0f}) {
                    const float place = spot.centre + side * (Room(s, e) + spot.spread + kDodgeBeyond);
                    const float kept = std::min(margin(place), 0.0f);
                    const bool better =
                        kept > bestMargin || (kept == bestMargin &&
                                              std::abs(s.Wrapped(place - x)) < std::abs(s.Wrapped(best - x)));
                    if (!better) continue;
                    best = place;
                    bestMargin = kept;
                }
            }
        }
        return best;
    }

private:
    // A stretch of time, in seconds from now, in which the hero is at a hazard's height.
    struct Band {
        bool crossed = false;
        bool rising = false;
        float enter = 0;
        float leave = 0;
    };

    // When a hero at height y moving up at vy is at the hazard's height: at most once on the way up and once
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

    static float Room(const Situation& s, const Seen& e) { return s.heroHalf.x + e.body.half.x + kDodgeRoom; }

    // Clamped before the conversion: a band that is not finite must not become an int.
    static int Steps(const Band& band) {
        const float steps = std::ceil((band.leave - band.enter) / kSampleStep);
        if (!(steps >= 1)) return 1;
        return steps < kMaxSamples ? static_cast<int>(steps) : kMaxSamples;
    }

    // Where the hazard may be sideways after t seconds. Once it has been seen turning at both ends, its
    // course is known; until then it may turn at any moment, so it may be anywhere its speed carries it
    // either way.
    static Spot SpotAt(const Seen& e, const Band& band, float t) {
        const float x = e.body.centre.x;
        const float speed = std::abs(e.velocity.x);
        const Shuttle& c = e.course;
        const float length = c.high - c.low;
        if (speed < kTiny) return {x, 0};
        if (c.turnedLow && c.turnedHigh && length > kTiny) {
            // Unfolded, the course is a loop twice its length: out toward the high end, then back.
            const float start = e.velocity.x > 0 ? x - c.low : 2 * length - (x - c.low);
            const float along = std::fmod(start + speed * t, 2 * length);
            return {along <= length ? c.low + along : c.high - (along - length), kCourseSlack};
        }
        const float spread = speed * t;
        return {x, band.rising ? spread : std::min(spread, kFallingDrift)};
    }

    // The least sideways distance between the hero heading for x and anywhere the hazard may have got to,
    // while the hero is at its height; negative where their ways cross.
    static float Clearance(const Situation& s, const Seen& e, const Band& band, float x) {
        const float dx = s.Wrapped(x - s.hero.x);
        const int steps = Steps(band);
        float least = s.width;
        float before = 0;
        for (int k = 0; k <= steps; ++k) {
            const float t = band.enter + (band.leave - band.enter) * static_cast<float>(k) / steps;
            const float reach = s.maxSpeed * t; // at once: the worst case for the hero
            const Spot spot = SpotAt(e, band, t);
            const float apart = s.Wrapped(s.hero.x + std::clamp(dx, -reach, reach) - spot.centre);
            const bool crossed = k > 0 && apart * before < 0 && std::abs(apart - before) < s.width / 2;
            least = std::min(least, crossed ? -spot.spread : std::abs(apart) - spot.spread);
            before = apart;
        }
        return least;
    }
};

void DemoPlayer::Steer(const engine::Scene& scene, engine::InputCollector& input) {
    Situation s;
    if (!Look(scene, s)) {
        LetGo(input);
        return;
    }
    if (!inRun_ || s.cameraY > cameraHigh_ + kRise) {
        cameraHigh_ = s.cameraY;
        climbedAt_ = s.now;
        inRun_ = true;
    }
    s.bold = s.now - climbedAt_ > kStallSeconds;
    const int mode = s.player->OperationMode;
    if (mode != mode_) {
        ReleaseAll(input);
        mode_ = mode;
    }
    SeePlatforms(s);
    Hazards hazards;
    SeeEnemies(s, hazards);
    if (!s.bold) SeeTraps(s, hazards);
    const float dx = s.flying ? 0 : s.Wrapped(ChooseX(s, hazards) - s.hero.x);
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
    if (game == nullptr || game->GameState != skyhop::GameState::Game || !game->player ||
        !game->objectManager || !game->_camera || !game->player->ActiveInHierarchy())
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
    s.cameraY = game->_camera->transform().Position().y;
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

void DemoPlayer::SeeEnemies(const Situation& s, Hazards& hazards) {
    const engine::GameObject* parent = s.game->objectManager->enemyParent;
    if (parent == nullptr) return;
    for (const engine::GameObject* object : parent->Children()) {
        if (hazards.count == Hazards::kMax) break;
        if (!object->ActiveInHierarchy() || !object->CompareTag("Enemy")) continue;
        const auto* enemy = object->GetComponent<skyhop::Enemy>();
        const auto* shape = object->GetComponent<engine::Collider2D>();
        if (enemy == nullptr || shape == nullptr || !shape->Enabled())
            continue; // a stomped one falls harmless
        const Box body = BoxOf(*object, kEnemyHalf);
        const Track& track = Follow(*object, body.centre, s.now);
        Box box = body;
        box.half.y +=
            std::min(TravelOf(enemy->currentEnemyType), std::abs(track.velocity.y) * kTravelHorizon) +
            kTravelMargin;
        hazards.seen[hazards.count++] = {box, body, track.velocity, track.course,
                                         Hazards::NearPlatform(s, body)};
    }
}

void DemoPlayer::SeeTraps(const Situation& s, Hazards& hazards) {
    const int enemies = hazards.count;
    for (int p = 0; p < s.platformCount && hazards.count < Hazards::kMax; ++p) {
        const Situation::Platform& platform = s.platforms[p];
        const Box& box = platform.box;
        const float line = box.centre.y + box.half.y + s.heroHalf.y;
        if (line > s.apex || line < s.hero.y - kTrapDepth) continue;
        bool nearEnemy = false;
        for (int i = 0; i < enemies; ++i)
            nearEnemy =
                nearEnemy || std::abs(s.Wrapped(hazards.seen[i].body.centre.x - box.centre.x)) < kTrapReach;
        const float v0 = s.jumpSpeed * (platform.kind == TileType::SuperjumpRed ? kSuperJumpFactor : 1);
        if (!nearEnemy || hazards.LetPass(s, box.centre.x, line, v0, s.FallTime(line))) continue;
        hazards.seen[hazards.count++] = {box, box, platform.velocity, platform.course, true, true};
    }
}

void DemoPlayer::SeePlatforms(Situation& s) {
    for (const engine::GameObject* object : s.game->objectManager->gameObject().Children()) {
        if (s.platformCount == Situation::kMaxPlatforms) break;
        if (!object->ActiveInHierarchy() || !object->CompareTag("Tile")) continue;
        const auto* tile = object->GetComponent<skyhop::TileGrid>();
        if (tile == nullptr || tile->currentTileType == TileType::BrokenBrown) continue;
        Situation::Platform& platform = s.platforms[s.platformCount++];
        platform = {object->Handle(),
                    BoxOf(*object, kTileHalf),
                    tile->currentTileType,
                    tile->Body().GravityScale() > 0,
                    {},
                    {}};
        if (IsMoving(platform.kind)) {
            const Track& track = Follow(*object, platform.box.centre, s.now);
            platform.velocity = track.velocity;
            platform.course = track.course;
        }
    }
}

float DemoPlayer::ChooseX(const Situation& s, const Hazards& hazards) {
    Aim aim;
    if (!s.bold) aim = BestPlatform(s, hazards, Demand::SafeLanding);
    const bool safe = aim.found;
    if (!aim.found) aim = BestPlatform(s, hazards, Demand::AnyLanding);
    if (!aim.found) aim = BestPlatform(s, hazards, Demand::NearestMiss);
    target_ = aim.platform;
    const float x = aim.found ? aim.x : s.hero.x;
    return hazards.Dodge(s, x, aim.found ? aim.landing : std::numeric_limits<float>::infinity(), safe);
}

DemoPlayer::Aim DemoPlayer::BestPlatform(const Situation& s, const Hazards& hazards, Demand demand) {
    Aim best;
    for (int p = 0; p < s.platformCount; ++p) {
        const Situation::Platform& platform = s.platforms[p];
        if (platform.dropping) continue;
        const Box& box = platform.box;
        const bool moving = IsMoving(platform.kind);
        const Vec2 drift = platform.velocity;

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
        const bool superJump = platform.kind == TileType::SuperjumpRed;
        float aimX = x;
        float score = line + (superJump ? kSuperJumpBonus : 0) - (moving ? kMovingMalus : 0);
        if (demand == Demand::NearestMiss) {
            score = reach - need;
        } else {
            if (need > reach) continue;
            if (demand == Demand::SafeLanding) {
                const float v0 = s.jumpSpeed * (superJump ? kSuperJumpFactor : 1);
                bool safe = hazards.LetPass(s, aimX, line, v0, t);
                for (const float side : {-1.0f, 1.0f}) {
                    if (safe) break;
                    const float sideX = x + side * room * kSideLanding;
                    const float sideNeed = std::abs(s.Wrapped(sideX - s.hero.x)) - room * (1 - kSideLanding);
                    if (sideNeed > reach) continue;
                    safe = hazards.LetPass(s, sideX, line, v0, t);
                    if (safe) aimX = sideX;
                }
                if (!safe) continue;
            }
        }
        if (platform.object == target_) score += kKeepBonus;
        if (!best.found || score > best.score) best = {aimX, score, true, platform.object, t};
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
        if (offCentre > s.screen.x * kFingerRecentre) ReleaseAll(input); // back to the middle while idle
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

void DemoPlayer::LetGo(engine::InputCollector& input) {
    ReleaseAll(input);
    mode_ = 0;
    inRun_ = false;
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

const DemoPlayer::Track& DemoPlayer::Follow(const engine::GameObject& object, Vec2 position, double now) {
    const engine::ObjectHandle handle = object.Handle();
    const auto found =
        std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.object == handle; });
    const auto fresh = [&](Track& track) {
        track = {handle, position, {}, now, {position.x, position.x}};
        return &track;
    };
    Track* track = nullptr;
    if (found == tracks_.end()) {
        track = fresh(tracks_[nextTrack_]);
        nextTrack_ = (nextTrack_ + 1) % kTracks;
        return *track;
    }
    track = &*found;
    if (now <= track->seenAt) return *track;
    const Vec2 velocity = (position - track->position) / static_cast<float>(now - track->seenAt);
    if (velocity.Length() > kMaxTrackedSpeed) return *fresh(*track); // put somewhere new: a new course
    Shuttle& course = track->course;
    course.low = std::min(course.low, position.x);
    course.high = std::max(course.high, position.x);
    if (velocity.x > kTiny) {
        if (course.heading < 0) course.turnedLow = true;
        course.heading = 1;
    } else if (velocity.x < -kTiny) {
        if (course.heading > 0) course.turnedHigh = true;
        course.heading = -1;
    }
    track->position = position;
    track->velocity = velocity;
    track->seenAt = now;
    return *track;
}

} // namespace app
