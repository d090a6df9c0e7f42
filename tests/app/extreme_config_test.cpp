// The corners of what the set-up loader accepts, played by the autoplayer in every control mode: the hero's
// position stays finite and the demo player's sums stay numbers (a NaN turned into an int is undefined, and
// the sanitizers stop the test there).

#include "app/AutoPlayer.h"
#include "engine/input/InputCollector.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "player/Player.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

constexpr float kFrame = 1.0f / 60;
// About 900 frames for each mode, and each corner is played in three modes.
constexpr float kSeconds = 15;

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The edit changes the shipped set-up in place, so whatever it leaves alone keeps its
// shipped value.
struct Corner {
    const char* name;
    std::function<void(scene::GameConfig&)> edit;
};

// Gives all six heroes the same stats, so a corner holds whichever of them is played.
void EveryHero(scene::GameConfig& config, const skyhop::HeroStats& stats) {
    skyhop::InitializationGame& h = config.heroes;
    for (skyhop::HeroStats* hero : std::initializer_list<skyhop::HeroStats*>{&h.Fox, &h.Cat, &h.Dinosaur,
                                                                             &h.Rabbit, &h.Penguin, &h.Ghost})
        *hero = stats;
}

class ExtremeConfigs : public ::testing::TestWithParam<Corner> {};

TEST_P(ExtremeConfigs, KeepTheHeroFiniteInEveryMode) {
    scene::GameConfig config =
        scene::LoadGameConfig(std::filesystem::path(__FILE__).parent_path() / "../../assets/config");
    GetParam().edit(config);
    // The edited set-up never passes through the loader, so its check is called by hand. A corner
    // outside the accepted range stops here instead of showing up later as a failure of the game.
    ASSERT_NO_THROW(scene::CheckGameConfig(config)) << "a set-up the loader accepts";
    for (const int mode :
         {skyhop::Player::kTiltMode, skyhop::Player::kSlidingMode, skyhop::Player::kClickMode}) {
        SCOPED_TRACE(mode);
        // Store, scene, input and autoplayer are made anew for each mode, so nothing carries over.
        // The store comes before the scene that points to it and so outlives it.
        engine::KeyValueStore store = engine::KeyValueStore::InMemory();
        store.SetInt(skyhop::keys::kOperationMode, mode);
        store.SetInt(skyhop::keys::kFirstGame, 1);
        engine::Scene scene;
        scene.SetStore(&store);
        scene.random.Seed(1);
        // The callback holds a reference to the set-up, which is declared outside the loop and
        // outlives every scene built from it.
        scene.Load([&config](engine::Scene& s) { scene::BuildGameScene(s, config); });
        engine::InputCollector input;
        app::AutoPlayer player;
        for (int frame = 0; frame < static_cast<int>(kSeconds / kFrame); ++frame) {
            // The order matters: open the input frame, let the autoplayer add to it, copy the
            // result into the scene, then step. A step before Fill would run on the previous
            // frame's input.
            input.BeginFrame();
            player.Play(scene, input);
            input.Fill(scene.input);
            scene.Step(kFrame);
            const engine::GameObject& hero = *skyhop::GameManager::Instance()->player;
            const engine::Vec3 p = hero.transform().Position();
            // Checked after every step, and the first failure ends the test, so the message names
            // the frame where the position went bad. Both NaN and the infinities fail.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corners, ExtremeConfigs,
    ::testing::Values(
        Corner{"FloatiestHighestJump",
               [](scene::GameConfig& c) {
                   EveryHero(c, {.Gravity = 0.1f, .JumpForce = 100, .CoinProbability = 100, .MoveSpeed = 50});
                   c.tileData.Homove_Speed = c.tileData.Vemove_Speed = 50;
                   c.tileData.Homove_MoveDistance = c.tileData.Vemove_MoveDistance = 100;
                   // Only the upper end is raised, so gaps of this kind are drawn from the shipped
                   // minimum up to 100.
                   c.tileData.normal_BornPosMax = 100;
               }},
        Corner{"HeaviestWithTheLeastMove",
               [](scene::GameConfig& c) {
                   // Tiny but not zero: a division by this speed stays defined yet gives huge
                   // results, such as 1 / 1e-6, about a million.
                   EveryHero(c, {.Gravity = 20, .JumpForce = 100, .CoinProbability = 0, .MoveSpeed = 1e-6f});
                   c.tileData.Homove_Speed = c.tileData.Vemove_Speed = 1e-6f;
               }},
        Corner{"EveryPlatformAtOneHeight",
               [](scene::GameConfig& c) {
                   // With both ends of a range at 0 the next platform goes to y + 0, so the whole
                   // column is placed at the height of its first platform.
                   for (float* gap : {&c.tileData.normal_BornPosMin, &c.tileData.normal_BornPosMax,
                                      &c.tileData.broken_BornPosMin, &c.tileData.broken_BornPosMax,
                                      &c.tileData.Oncejump_BornPosMin, &c.tileData.Oncejump_BornPosMax,
                                      &c.tileData.Superjump_BornPosMin, &c.tileData.Superjump_BornPosMax,
                                      &c.tileData.Homove_BornPosMin, &c.tileData.Homove_BornPosMax,
                                      &c.tileData.Vemove_BornPosMin, &c.tileData.Vemove_BornPosMax})
                       *gap = 0;
                   c.hatSpawnProbability = c.rocketSpawnProbability = 100;
               }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
