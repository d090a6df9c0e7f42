#pragma once

#include "autoplay/Hazards.h"
#include "autoplay/Situation.h"

#include <array>

namespace engine {
class BoxCollider2D;
class Collider2D;
class GameObject;
class Scene;
} // namespace engine

namespace skyhop {
class Enemy;
class TileGrid;
} // namespace skyhop

namespace autoplay {

// What the demo player sees of the scene, the way a person looks at the screen: the hero and the view, the
// platforms, the enemies and the platforms that would bounce the hero into one. It remembers where the
// objects that move on their own were last seen, to tell their speed and course.
class Sight {
public:
    // The hero and the view; false when there is no run to steer.
    bool Look(const engine::Scene& scene, Situation& s) const;
    // How high the bottom of a platform that does not move may lie and still be asked about this frame:
    // a landing or a trap lies below the top of the jump, and a platform that may bounce the hero into an
    // enemy lies by an enemy the hero's way down reaches. Worked out from where the enemies are now, before
    // they are followed.
    float Ceiling(const Situation& s);
    // The platforms, leaving out those that do not move and lie above the ceiling.
    void SeePlatforms(Situation& s, float ceiling);
    void SeeEnemies(const Situation& s, Hazards& hazards);
    // Platforms on the way down that would throw the hero into an enemy.
    void SeeTraps(const Situation& s, Hazards& hazards) const;

private:
    // The last seen place of an object that moves on its own.
    struct Track {
        engine::ObjectHandle object;
        engine::Vec2 position;
        engine::Vec2 velocity;
        double seenAt = -1;
        Shuttle course;
    };
    static constexpr int kTracks = 64;
    // The components of a platform looked at before. An object keeps the ones it has as long as it lives
    // (none is ever taken off), and its tag from when it is made, so they are looked up again, and the tag
    // compared, only for an object not seen in that place before.
    struct TileParts {
        engine::ObjectHandle object;
        const skyhop::TileGrid* tile = nullptr;
        const engine::BoxCollider2D* box = nullptr;
        int track = 0; // where its track was last found
    };
    static constexpr int kKeptTileParts = 256;
    // The same for an enemy.
    struct EnemyParts {
        engine::ObjectHandle object;
        const skyhop::Enemy* enemy = nullptr;
        const engine::Collider2D* shape = nullptr;
        const engine::BoxCollider2D* box = nullptr;
        int track = 0; // where its track was last found
    };

    // Its track, looked for first where `hint` says, which is then set to where it is.
    const Track& Follow(const engine::GameObject& object, engine::Vec2 position, double now, int& hint);
    // The velocity Follow would give it now (the same sums), leaving the tracks as they are.
    engine::Vec2 VelocityIfFollowed(const engine::GameObject& object, engine::Vec2 position, double now,
                                    int hint) const;
    // The components of the index-th object under the platforms' parent; null for one that is no platform.
    TileParts* PlatformPartsOf(const engine::GameObject& object, std::size_t index);
    // The components of the index-th object under the enemies' parent; null for one that is no enemy.
    EnemyParts* EnemyPartsOf(const engine::GameObject& object, std::size_t index);

    std::array<Track, kTracks> tracks_{};
    int nextTrack_ = 0;
    std::array<TileParts, kKeptTileParts> tileParts_{};
    TileParts spareParts_; // for a platform beyond those kept
    // By the enemy's place among its parent's children.
    std::array<EnemyParts, kTracks> enemyParts_{};
    EnemyParts spareEnemyParts_; // for an enemy beyond those kept
};

} // namespace autoplay
