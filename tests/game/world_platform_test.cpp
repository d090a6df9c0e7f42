// Platforms: how each kind answers the hero's contact, and what placing one anew resets.
#include "WorldTest.h"
#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/SpriteNames.h"
#include "world/Platform.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace world_test {
namespace {

using clips::kGameClipNames;

// One contact: the hero's vertical speed as it meets a platform of this kind, and the state
// expected a few frames later. A bounce of 0 doubles as a marker, since the test then expects the
// hero to keep vy.
struct ReactionCase {
    TileType kind;
    float vy;
    std::string_view clip; // empty: no sound
    float bounce;          // the jump factor; 0: no jump
    float gravity;         // the platform's gravity scale afterwards
    bool effect;
};

void PrintTo(const ReactionCase& c, std::ostream* os) {
    *os << KindName(c.kind) << " at vy " << c.vy;
}

// GoogleTest wants unique test names made of letters and digits, so the sign of vy becomes a word:
// -5 gives Falling, 0 Still and 5 Rising. A second falling case for the same kind would collide
// with the first.
std::string ReactionName(const ::testing::TestParamInfo<ReactionCase>& info) {
    const float vy = info.param.vy;
    return KindName(info.param.kind) + (vy < 0 ? "Falling" : vy > 0 ? "Rising" : "Still");
}

// A falling hero gets one hand-written row per kind, while the other speeds are filled in by a
// loop because their outcome is the same for every kind.
std::vector<ReactionCase> ReactionCases() {
    // For SuperjumpRed the factor 1.25 means a final speed of 1.25 times kJumpForce. BrokenBrown
    // gives no jump, so the hero goes on at -5 while the platform's gravity scale becomes 3.
    std::vector<ReactionCase> cases{
        {TileType::NormalGreen, -5, kGameClipNames[clips::kBounce], 1, 0, false},
        {TileType::BrokenBrown, -5, kGameClipNames[clips::kBreak], 0, 3, false},
        {TileType::OncejumpYellow, -5, kGameClipNames[clips::kOnceJump], 1, 1.5f, false},
        {TileType::SuperjumpRed, -5, kGameClipNames[clips::kSuperBounce], 1.25f, 0, true},
        {TileType::HorizontalmoveBlue, -5, kGameClipNames[clips::kBounce], 1, 0, false},
        {TileType::VerticalmoveBlue, -5, kGameClipNames[clips::kBounce], 1, 0, false},
    };
    // A rising or momentarily still hero passes through every kind.
    for (int kind = 0; kind < kTileTypeCount; ++kind) {
        // Zero is listed beside 5 because it is the boundary: a hero that stands still must count
        // as not falling.
        for (float vy : {0.0f, 5.0f})
            cases.push_back({static_cast<TileType>(kind), vy, "", 0, 0, false});
    }
    return cases;
}

class WorldReactionTest : public WorldTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(WorldReactionTest, OnlyAFallingHeroLandsAndEachKindAnswersInItsWay) {
    const ReactionCase& c = GetParam();
    const engine::Vec3 at{0, 5, kGeneratorZ};
    TileGrid& tile = NewTile(c.kind, at);
    // The hero starts half a unit above the platform's position, with its speed already set, so
    // the contact comes within the few frames that follow.
    ReadyHero(at + engine::Vec3{0, 0.5f, 0}, c.vy);
    Frames(3);

    EXPECT_EQ(LastClip(), c.clip);
    // Without a bounce the speed must still be exactly the one given at the start, so this also
    // shows that nothing else changed it on the way.
    EXPECT_FLOAT_EQ(hero->Body().Velocity().y, c.bounce > 0 ? kJumpForce * c.bounce : c.vy);
    EXPECT_EQ(tile.Body().GravityScale(), c.gravity);
    EXPECT_EQ(game_test::ChildNamed(tile.gameObject(), "Effect").ActiveSelf(), c.effect);
}

INSTANTIATE_TEST_SUITE_P(Contacts, WorldReactionTest, ::testing::ValuesIn(ReactionCases()), ReactionName);

TEST_F(WorldTest, PlacingAnewResetsKindLookMovementEffectAndItem) {
    TileGrid& tile = NewTile(TileType::SuperjumpRed, {0, 5, 0});
    engine::SpriteRenderer& picture = *tile.gameObject().GetComponent<engine::SpriteRenderer>();
    const ObjMove& mover = *tile.gameObject().GetComponent<ObjMove>();
    // One tile goes through all the kinds in turn, so each Init also has to undo what the kind
    // before it left behind, such as a mover switched on by a moving kind.
    for (int kind = 0; kind < kTileTypeCount; ++kind) {
        const TileType type = static_cast<TileType>(kind);
        // Gravity, effect and item are set to used values first; otherwise the checks below could
        // pass on values that Init never touched.
        tile.Body().SetGravityScale(3);
        game_test::ChildNamed(tile.gameObject(), "Effect").SetActive(true);
        tile.isHaveItem = true;
        tile.Init(type, {1, 2, 3});

        SCOPED_TRACE(KindName(type));
        EXPECT_EQ(tile.currentTileType, type);
        EXPECT_EQ(picture.sprite, scene::sprites::kTileSprites[static_cast<std::size_t>(kind)]);
        EXPECT_FLOAT_EQ(picture.size.x, kTileSize.x);
        EXPECT_FLOAT_EQ(picture.size.y, type == TileType::SuperjumpRed ? kSpringPictureHeight : kTileSize.y);
        EXPECT_EQ(tile.transform().Position(), (engine::Vec3{1, 2, 3}));
        EXPECT_EQ(tile.Body().GravityScale(), 0);
        EXPECT_FALSE(game_test::ChildNamed(tile.gameObject(), "Effect").ActiveSelf());
        EXPECT_FALSE(tile.isHaveItem);
        const bool moves = type == TileType::HorizontalmoveBlue || type == TileType::VerticalmoveBlue;
        EXPECT_EQ(mover.Enabled(), moves);
        // The direction is compared only for the moving kinds, as it has no bearing while the
        // mover is disabled.
        if (moves) {
            EXPECT_EQ(mover.isHorizontal, type == TileType::HorizontalmoveBlue);
        }
    }
    // Only the picture grows for SuperjumpRed. The collider must keep kTileSize, or the height at
    // which the hero lands would depend on the kind.
    EXPECT_EQ(tile.gameObject().GetComponent<engine::BoxCollider2D>()->Size(), kTileSize) << "the box stays";
}

// A Platform on a plain object, with no TileGrid, has no kind to choose by. Unlike the tiles
// above, it answers a still or rising hero too, and the result is kJumpForce itself, not added to
// vy.
TEST_F(WorldTest, ASceneSurfaceBouncesTheHeroWhicheverWayItMoves) {
    engine::GameObject& surface = scene.CreateObject("Surface");
    surface.transform().SetPosition({0, 5, 0});
    surface.AddComponent<engine::BoxCollider2D>().SetSize(kTileSize);
    surface.AddComponent<Platform>();
    for (float vy : {-5.0f, 0.0f, 5.0f}) {
        SCOPED_TRACE(vy);
        // All three rounds expect the same clip, so the last one is cleared and the hero taken out
        // of play first; a sound left from the round before would otherwise pass the check.
        hero->gameObject().SetActive(false);
        AudioManager::Instance()->clickAudio->clip = {};
        ReadyHero({0, 5.5f, 0}, vy);
        Frames(2);
        EXPECT_EQ(LastClip(), kGameClipNames[clips::kBounce]);
        EXPECT_FLOAT_EQ(hero->Body().Velocity().y, kJumpForce);
    }
}

} // namespace
} // namespace world_test
