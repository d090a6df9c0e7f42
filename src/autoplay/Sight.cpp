/*
 * Builds the demo player's picture of one frame from the live scene. Look comes first, because it
 * fills in the game pointer, apex and clock that the other methods read. Ceiling then gives
 * SeePlatforms its height limit, and SeeTraps comes after SeePlatforms and SeeEnemies because it
 * weighs the listed platforms against the enemies already in the hazards. Component pointers and
 * motion tracks outlive the frame, matched by object handle, so speed and course come from
 * comparing an object's place now with where it was last seen.
 */
#include "autoplay/Sight.h"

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
#include <cstddef>
#include <vector>

namespace autoplay {
namespace {

using engine::Vec2;
using skyhop::EnemyType;
using skyhop::TileType;

// Half sizes assumed for an object without a box, world units.
constexpr Vec2 kHeroHalf{0.45f, 0.55f};
constexpr Vec2 kTileHalf{0.8f, 0.2f};
constexpr Vec2 kEnemyHalf{0.5f, 0.5f};
constexpr float kDefaultFrame = 1.0f / 60.0f;

// An enemy's box is stretched by how far it may move up or down within a second at its speed, at most its
// travel (the bee's is up to 5), and a little more.
constexpr float kBeeTravel = 5;
constexpr float kSpiderTravel = 1;
constexpr float kOtherTravel = 0;
constexpr float kTravelHorizon = 1;
constexpr float kTravelMargin = 0.3f;
// Platforms this far below the hero may still catch it; ones this far sideways from every enemy are no trap.
constexpr float kTrapDepth = 30;
constexpr float kTrapReach = 4;
// Faster than this between two looks means the object was put somewhere new, not that it travelled.
constexpr float kMaxTrackedSpeed = 30;
// A sideways speed, in units per second: anything slower leaves the heading of a course as it was.
constexpr float kTiny = 1e-4f;
// Kept between a platform's bottom and the ceiling, far more than any rounding of the sums compared.
constexpr float kCeilingRoom = 1;

// Asked for every platform every frame, so inline.
inline Box BoxOf(const engine::GameObject& object, const engine::BoxCollider2D* box, Vec2 fallbackHalf) {
    const engine::Vec3 position = object.transform().Position();
    if (box == nullptr) return {position.xy(), fallbackHalf};
    const engine::Vec3 scale = object.transform().LossyScale();
    const Vec2 size = box->Size();
    const Vec2 offset = box->Offset();
    // The offset keeps the sign of the scale, while the half size takes its absolute value. A box
    // 1 wide with offset 0.1 under a scale of -2 has its centre moved by -0.2 and a half width of
    // 1, never a negative one.
    return {{position.x + offset.x * scale.x, position.y + offset.y * scale.y},
            {size.x * std::abs(scale.x) / 2, size.y * std::abs(scale.y) / 2}};
}

// The height of the bottom of BoxOf's box.
inline float BottomOf(const engine::GameObject& object, const engine::BoxCollider2D* box) {
    // Must stay the same sum as BoxOf's centre minus half height, since SeePlatforms decides by
    // this value whether the full box is worked out at all.
    const float y = object.transform().Position().y;
    if (box == nullptr) return y - kTileHalf.y;
    const float scale = object.transform().LossyScale().y;
    return y + box->Offset().y * scale - box->Size().y * std::abs(scale) / 2;
}

Box BoxOf(const engine::GameObject& object, Vec2 fallbackHalf) {
    return BoxOf(object, object.GetComponent<engine::BoxCollider2D>(), fallbackHalf);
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

// An unknown control mode gives 0, so View::Reach counts on no sideways movement at all.
float MaxSpeedOf(const skyhop::Player& player) {
    switch (player.OperationMode) {
    case skyhop::Player::kSlidingMode:
        return Situation::kSlideSpeed;
    case skyhop::Player::kTiltMode:
    case skyhop::Player::kClickMode:
        return player.moveSpeed;
    default:
        return 0;
    }
}

} // namespace

// The early returns leave s untouched, but the last one can return false with s already filled in,
// so only the result tells whether the view may be used.
bool Sight::Look(const engine::Scene& scene, Situation& s) const {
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
    // The jump force is taken as an impulse, so dividing it by the mass gives a speed.
    s.jumpSpeed = player->jumpForce / body.Mass();
    s.flying = player->isFly || body.Type() == engine::BodyType::Kinematic;
    s.rising = s.velocity.y > 0;
    // The height still to gain is v*v / (2*g): rising at 10 under a gravity of 20 adds 100 / 40 =
    // 2.5. When falling, or without gravity, the present height stands in for the apex.
    s.apex = s.rising && s.gravity > 0 ? s.hero.y + s.velocity.y * s.velocity.y / (2 * s.gravity) : s.hero.y;
    // A frame of zero length would leave a sliding finger no reach. The default allows 16 / 60,
    // about 0.27 units.
    s.frame = scene.time.unscaledDeltaTime > 0 ? scene.time.unscaledDeltaTime : kDefaultFrame;
    s.fixedStep = scene.time.fixedDeltaTime;
    s.cameraY = game->_camera->transform().Position().y;
    s.now = scene.time.time;
    s.mode = player->OperationMode;
    s.maxSpeed = MaxSpeedOf(*player);
    // Steering divides by the screen width, and Wrapped uses the view width as its period, so both
    // must be above zero.
    return s.width > 0 && s.screen.x > 0;
}

// Asked for every platform every frame, so inline.
inline Sight::TileParts* Sight::PlatformPartsOf(const engine::GameObject& object, std::size_t index) {
    const engine::ObjectHandle handle = object.Handle();
    // Indexes past the kept array share one spare slot, so a pointer returned for such an object
    // holds good only until the next one is asked for.
    TileParts& kept = index < tileParts_.size() ? tileParts_[index] : spareParts_;
    // The handle must match because another object may now stand at this index. An object lacking
    // either component is looked up again each time.
    if (kept.object == handle && kept.tile != nullptr && kept.box != nullptr) return &kept;
    if (!object.CompareTag("Tile")) return nullptr;
    // This also sets the track hint back to 0, which costs at most a search in Follow, as the hint
    // is checked against the handle there.
    kept = {handle, object.GetComponent<skyhop::TileGrid>(), object.GetComponent<engine::BoxCollider2D>()};
    return &kept;
}

inline Sight::EnemyParts* Sight::EnemyPartsOf(const engine::GameObject& object, std::size_t index) {
    const engine::ObjectHandle handle = object.Handle();
    EnemyParts& kept = index < enemyParts_.size() ? enemyParts_[index] : spareEnemyParts_;
    // The box is not asked for here: an enemy with another kind of collider has none, and BoxOf
    // then falls back to kEnemyHalf.
    if (kept.object == handle && kept.enemy != nullptr && kept.shape != nullptr) return &kept;
    if (!object.CompareTag("Enemy")) return nullptr;
    // The old hint is carried over to the new object. It may point at another object's track, but
    // it remains a valid index.
    const int track = kept.track;
    kept = {handle, object.GetComponent<skyhop::Enemy>(), object.GetComponent<engine::Collider2D>(),
            object.GetComponent<engine::BoxCollider2D>(), track};
    return &kept;
}

// Starts from the apex and is raised by each enemy the jump reaches. With no such enemy the result
// is the apex plus kCeilingRoom.
float Sight::Ceiling(const Situation& s) {
    float ceiling = s.apex;
    const engine::GameObject* parent = s.game->objectManager->enemyParent;
    if (parent == nullptr) return ceiling + kCeilingRoom;
    // As Hazards judges a way down past an enemy's body, and how near a platform must be to it.
    const Throw jump{s.hero.y, s.velocity.y, s.gravity, s.heroHalf.y};
    const std::vector<engine::GameObject*>& objects = parent->Children();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const engine::GameObject* object = objects[i];
        if (!object->ActiveInHierarchy()) continue;
        const EnemyParts* parts = EnemyPartsOf(*object, i);
        if (parts == nullptr || parts->enemy == nullptr || parts->shape == nullptr ||
            !parts->shape->Enabled())
            continue;
        const Box body = BoxOf(*object, parts->box, kEnemyHalf);
        // An enemy without a track yet counts as standing still here.
        const Vec2 velocity = VelocityIfFollowed(*object, body.centre, s.now, parts->track);
        if (!Reaches(jump, body, velocity.y)) continue;
        // The hero's full height is added above the enemy's top: a top at 6 and a hero half height
        // of 0.55 give 7.1, and 8.1 once the room is added.
        ceiling = std::max(ceiling, body.centre.y + body.half.y + 2 * s.heroHalf.y);
    }
    return ceiling + kCeilingRoom;
}

// Appends to s.platforms, so platformCount must be 0 on entry, as Situation::Clear leaves it: the
// limit is kept by `counted`, which starts from 0 and never falls behind the entries added here.
void Sight::SeePlatforms(Situation& s, float ceiling) {
    const std::vector<engine::GameObject*>& objects = s.game->objectManager->gameObject().Children();
    // Every platform counts toward the most looked at, the ones left out too.
    int counted = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const engine::GameObject& object = *objects[i];
        if (counted == Situation::kMaxPlatforms) break;
        if (!object.ActiveInHierarchy()) continue;
        TileParts* found = PlatformPartsOf(object, i);
        if (found == nullptr) continue;
        TileParts& parts = *found;
        // Broken platforms are passed over before counting, so they use up none of the
        // kMaxPlatforms places.
        if (parts.tile == nullptr || parts.tile->currentTileType == TileType::BrokenBrown) continue;
        ++counted;
        const TileType kind = parts.tile->currentTileType;
        // A moving one is looked at wherever it is, to follow its course.
        if (!Situation::Platform::Moves(kind) && !(BottomOf(object, parts.box) < ceiling)) continue;
        // Field by field: the room is reused, so no whole platform is made and copied in.
        Situation::Platform& platform = s.platforms[s.platformCount++];
        platform.object = object.Handle();
        platform.box = BoxOf(object, parts.box, kTileHalf);
        platform.kind = kind;
        platform.dropping = parts.tile->Body().GravityScale() > 0;
        if (platform.Moving()) {
            const Track& track = Follow(object, platform.box.centre, s.now, parts.track);
            platform.velocity = track.velocity;
            platform.course = track.course;
        } else {
            // The slot may still hold a moving platform from an earlier frame, since Clear resets
            // only the count. Without this a still platform would inherit its speed and course.
            platform.velocity = {};
            platform.course = {};
        }
    }
}

void Sight::SeeEnemies(const Situation& s, Hazards& hazards) {
    const engine::GameObject* parent = s.game->objectManager->enemyParent;
    if (parent == nullptr) return;
    const std::vector<engine::GameObject*>& objects = parent->Children();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const engine::GameObject* object = objects[i];
        if (hazards.Full()) break;
        if (!object->ActiveInHierarchy()) continue;
        EnemyParts* parts = EnemyPartsOf(*object, i);
        if (parts == nullptr) continue;
        const skyhop::Enemy* enemy = parts->enemy;
        const engine::Collider2D* shape = parts->shape;
        if (enemy == nullptr || shape == nullptr || !shape->Enabled())
            continue; // a stomped one falls harmless
        const Box body = BoxOf(*object, parts->box, kEnemyHalf);
        const Track& track = Follow(*object, body.centre, s.now, parts->track);
        // Two boxes are handed over: `body` is the enemy as it stands, `box` is stretched up and
        // down. A bee moving vertically at 2 gains min(5, 2) + 0.3 = 2.3 in half height, and at 8
        // it gains 5.3. On first sight the speed is 0 and only the margin is added.
        Box box = body;
        box.half.y +=
            std::min(TravelOf(enemy->currentEnemyType), std::abs(track.velocity.y) * kTravelHorizon) +
            kTravelMargin;
        hazards.Add({box, body, track.velocity, track.course});
    }
}

void Sight::SeeTraps(const Situation& s, Hazards& hazards) const {
    // Taken before the loop because traps go into the same list. Platforms are thus compared with
    // enemies only, not with traps added a moment ago.
    const int enemies = hazards.Count();
    for (int p = 0; p < s.platformCount && !hazards.Full(); ++p) {
        const Situation::Platform& platform = s.platforms[p];
        const Box& box = platform.box;
        // The height of the hero's centre when it lands on top: a platform at 2 with half height
        // 0.2 and a hero half height of 0.55 give 2.75. Above the apex no landing is possible.
        const float line = box.centre.y + box.half.y + s.heroHalf.y;
        if (line > s.apex || line < s.hero.y - kTrapDepth) continue;
        bool nearEnemy = false;
        // Measured through the side edges: in a view 10 wide, an enemy at 4.8 and a platform at
        // -4.8 are 9.6 apart directly but only 0.4 by wrapping, so they count as near.
        for (int i = 0; i < enemies && !nearEnemy; ++i)
            nearEnemy = std::abs(s.Wrapped(hazards[i].body.centre.x - box.centre.x)) < kTrapReach;
        // The plain distance test comes first, so LetPass is asked only about platforms that have
        // an enemy close by.
        if (!nearEnemy ||
            hazards.LetPass(s, box.centre.x, line, s.ThrowSpeed(platform.kind), s.FallTime(line)))
            continue;
        hazards.Add({box, box, platform.velocity, platform.course, true});
    }
}

// Must stay in step with Follow: an unknown object or a jump in place gives zero here, just as a
// fresh track does there.
Vec2 Sight::VelocityIfFollowed(const engine::GameObject& object, Vec2 position, double now, int hint) const {
    const engine::ObjectHandle handle = object.Handle();
    // The hint is a valid index without a check, as it starts at 0 and is set only by Follow to a
    // slot it found or filled.
    auto found = tracks_.begin() + hint;
    if (found->object != handle)
        found =
            std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.object == handle; });
    if (found == tracks_.end()) return {};
    // No time has passed, so the stored velocity is returned and a division by zero is avoided.
    if (now <= found->seenAt) return found->velocity;
    const Vec2 velocity = (position - found->position) / static_cast<float>(now - found->seenAt);
    return velocity.Length() > kMaxTrackedSpeed ? Vec2{} : velocity;
}

const Sight::Track& Sight::Follow(const engine::GameObject& object, Vec2 position, double now, int& hint) {
    const engine::ObjectHandle handle = object.Handle();
    // Each object has one track at most, so where it is found first does not matter.
    auto found = tracks_.begin() + hint;
    if (found->object != handle)
        found =
            std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.object == handle; });
    // Starts a track with no speed, no heading and both ends of the course at the present x, so
    // nothing of the slot's former content survives.
    const auto fresh = [&](Track& track) {
        track = {handle, position, {}, now, {position.x, position.x}};
        return &track;
    };
    // New objects take the slots in turn, going from the last back to 0, whether or not a slot is
    // in use. An object that loses its slot starts a fresh track when next followed.
    if (found == tracks_.end()) {
        hint = nextTrack_;
        nextTrack_ = (nextTrack_ + 1) % kTracks;
        return *fresh(tracks_[hint]);
    }
    hint = static_cast<int>(found - tracks_.begin());
    Track* track = &*found;
    if (now <= track->seenAt) return *track;
    // This is the average since the object was last seen, which may span several frames if it was
    // inactive in between.
    const Vec2 velocity = (position - track->position) / static_cast<float>(now - track->seenAt);
    if (velocity.Length() > kMaxTrackedSpeed) return *fresh(*track); // put somewhere new: a new course
    Shuttle& course = track->course;
    course.low = std::min(course.low, position.x);
    course.high = std::max(course.high, position.x);
    // An end counts as a turning point only once the heading flips there. Seen at x = 1, 2 and
    // then 1.5, the object has high = 2 and turnedHigh set, while low = 1 is merely the lowest
    // place seen so far.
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

} // namespace autoplay
