#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "pickups/Enemy.h"
#include "pickups/ItemManager.h"
#include "player/DataManger.h"
#include "player/Player.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/OverWindow.h"
#include "ui/UIstartGameAni.h"
#include "world/ObjMove.h"
#include "world/ObjectManager.h"
#include "world/RandomBG.h"
#include "world/TileGrid.h"

#include <gtest/gtest.h>

using namespace skyhop;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The whole game scene on null backends and an in-memory store, with the shipped set-up.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() {
        scene.SetStore(&store);
        scene.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
    engine::GameObject& Named(const std::string& name) {
        engine::GameObject* found = nullptr;
        scene.ForEachObject([&](engine::GameObject& o) {
            if (found == nullptr && o.Name() == name) found = &o;
        });
        if (found == nullptr) throw std::runtime_error("no object " + name);
        return *found;
    }

    const scene::GameConfig config = scene::LoadGameConfig(SKYHOP_SOURCE_CONFIG);
    engine::KeyValueStore store = engine::KeyValueStore::InMemory();
    engine::Scene scene;
};

TEST_F(GameSceneTest, EveryReferenceIsWired) {
    const GameManager& game = *GameManager::Instance();
    EXPECT_NE(game.objectManager, nullptr);
    EXPECT_NE(game.UIManager, nullptr);
    EXPECT_NE(game.MusicManager, nullptr);
    EXPECT_NE(game.AudioManager, nullptr);
    EXPECT_NE(game.DataManger, nullptr);
    EXPECT_NE(game.RecycleObj, nullptr);
    EXPECT_NE(game.player, nullptr);
    EXPECT_NE(game.playerAniScript, nullptr);
    EXPECT_EQ(game._camera, engine::Camera::Main());
    EXPECT_FLOAT_EQ(game.gameOverAniTime, config.gameOverAniTime);

    const Player& player = *game.player->GetComponent<Player>();
    ASSERT_NE(player.Dizzy, nullptr);
    EXPECT_FALSE(player.Dizzy->clips.empty());
    for (const std::string& sprite : player.players)
        EXPECT_FALSE(sprite.empty());
    ASSERT_GE(game.player->ChildCount(), 2) << "child 0 the hat, child 1 the rocket";
    EXPECT_NE(game.player->Child(1)->GetComponent<engine::Animation>(), nullptr) << "the rocket's flame";

    const ObjectManager& generator = *game.objectManager;
    EXPECT_NE(generator.tilePrefab, nullptr);
    EXPECT_NE(generator.enemyPrefab, nullptr);
    EXPECT_NE(generator.enemyParent, nullptr);
    ASSERT_NE(generator.itemManager, nullptr);
    EXPECT_NE(generator.itemManager->coinPrefab, nullptr);
    EXPECT_NE(generator.itemManager->hatPrefab, nullptr);
    EXPECT_NE(generator.itemManager->rocketPrefab, nullptr);
    EXPECT_FLOAT_EQ(generator.tileData.Vemove_MoveDistance, config.tileData.Vemove_MoveDistance);
    EXPECT_NE(generator.enemyParent->Parent(), &generator.gameObject())
        << "the end-of-run clearing would destroy the enemy parent";
    EXPECT_NE(generator.enemyPrefab->GetComponent<Enemy>()->SpiderWeb, nullptr);

    const GUIManager& ui = *game.UIManager;
    ASSERT_NE(ui.GameWindow, nullptr);
    ASSERT_NE(ui.OverWindow, nullptr);
    ASSERT_NE(ui.CoinWindow, nullptr);
    EXPECT_NE(ui.GameWindow->scoreTxt, nullptr);
    EXPECT_NE(ui.GameWindow->coinNumberTxt, nullptr);
    EXPECT_NE(ui.OverWindow->thisScore, nullptr);
    EXPECT_NE(ui.OverWindow->bestScore, nullptr);
    EXPECT_NE(ui.OverWindow->thisCoinNumber, nullptr);
    EXPECT_GE(ui.OverWindow->gameObject().ChildCount(), 2) << "the panel and the element resting at posY";
    EXPECT_NE(ui.CoinWindow->coinNumber, nullptr);
    EXPECT_EQ(ui.PlayerAmount, config.PlayerAmount);

    EXPECT_EQ(game.AudioManager->gameClips.size(), 17u);
    EXPECT_EQ(game.AudioManager->uiClips.size(), 6u);
    EXPECT_NE(game.AudioManager->clickAudio, nullptr);
    ASSERT_NE(game.MusicManager->bgAudio, nullptr);
    EXPECT_FALSE(game.MusicManager->bgAudio->clip.name.empty());
    EXPECT_NE(RandomBG::Instance()->spriteRenderer, nullptr);
    EXPECT_EQ(DataManger::Instance()->PlayerData.Rabbit.JumpForce, config.heroes.Rabbit.JumpForce);
}

TEST_F(GameSceneTest, TemplatesAreInactiveRootsWithTheirTagsAndParts) {
    const ObjectManager& generator = *GameManager::Instance()->objectManager;
    const ItemManager& items = *generator.itemManager;
    const struct {
        const engine::GameObject* object;
        const char* tag;
    } templates[] = {{generator.tilePrefab, "Tile"},
                     {generator.enemyPrefab, "Enemy"},
                     {generator.enemyPrefab->GetComponent<Enemy>()->SpiderWeb, "ObjectDelete"},
                     {items.coinPrefab, "Coin"},
                     {items.hatPrefab, "Item"},
                     {items.rocketPrefab, "Item"}};
    for (const auto& t : templates) {
        SCOPED_TRACE(t.object->Name());
        EXPECT_FALSE(t.object->ActiveSelf());
        EXPECT_EQ(t.object->Parent(), nullptr);
        EXPECT_EQ(t.object->Tag(), t.tag);
        EXPECT_NE(t.object->GetComponent<engine::Collider2D>(), nullptr);
        EXPECT_NE(t.object->GetComponent<engine::SpriteRenderer>(), nullptr);
    }
    const engine::GameObject& tile = *generator.tilePrefab;
    ASSERT_EQ(tile.ChildCount(), 1) << "the effect child; an item becomes child 1";
    EXPECT_FALSE(tile.Child(0)->ActiveSelf());
    EXPECT_FALSE(tile.GetComponent<ObjMove>()->Enabled());
    EXPECT_FLOAT_EQ(tile.GetComponent<engine::Rigidbody2D>()->GravityScale(), 0);
    EXPECT_EQ(tile.GetComponent<TileGrid>()->tileSpriteArray[static_cast<int>(TileType::SuperjumpRed)],
              "tile_superjump_red");
    EXPECT_FLOAT_EQ(generator.enemyPrefab->GetComponent<engine::Rigidbody2D>()->GravityScale(), 0);
    EXPECT_EQ(generator.enemyPrefab->GetComponent<Enemy>()->enemySpriteArray[4], "enemy_owl_b");
}

TEST_F(GameSceneTest, OpensOnTheStartScreenWithTheHeroAndRecyclerHidden) {
    Frames(2);
    const GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.GameState, GameState::Game);
    EXPECT_FALSE(game.player->ActiveSelf());
    EXPECT_FALSE(game.RecycleObj->ActiveSelf());
    EXPECT_TRUE(Named(scene::kStartButtonName).ActiveInHierarchy());
    EXPECT_TRUE(Named(scene::kCoinWindowName).ActiveInHierarchy());
    EXPECT_FALSE(Named(scene::kHudName).ActiveInHierarchy());
    EXPECT_FALSE(Named(scene::kOverWindowName).ActiveInHierarchy());
    EXPECT_EQ(game.UIManager->CoinWindow->coinNumber->text, "500");
}

TEST_F(GameSceneTest, TheStartButtonStartsARunFromBelowTheView) {
    Frames(2);
    engine::GameObject& start = Named(scene::kStartButtonName);
    start.GetComponent<engine::Button>()->onClick.Invoke();
    const GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.GameState, GameState::Game);
    EXPECT_EQ(game.RunsStarted(), 1);
    EXPECT_FALSE(start.ActiveSelf());
    ASSERT_TRUE(game.player->ActiveInHierarchy());
    const engine::Vec3 hero = game.player->transform().Position();
    EXPECT_NEAR(hero.x, 0, 1e-4);
    EXPECT_NEAR(hero.y, -15, 1e-4);
    EXPECT_TRUE(game.RecycleObj->ActiveSelf());

    Frames(30);
    EXPECT_TRUE(Named(scene::kHudName).ActiveInHierarchy()) << "the HUD replaces the start screen";
    EXPECT_FALSE(Named(scene::kCoinWindowName).ActiveInHierarchy());
    EXPECT_GT(game.player->transform().Position().y, -15) << "the start jump carries the hero up";
}

// The click mode asks which half of the view a touch is in.
TEST_F(GameSceneTest, TouchAreasCoverTheTwoHalvesOfTheView) {
    Frames(1);
    const engine::Camera& camera = *engine::Camera::Main();
    const struct {
        engine::Vec3 viewport;
        const char* tag;
    } cases[] = {{{0.02f, 0.02f, 0}, "ColliderLeft"},
                 {{0.45f, 0.98f, 0}, "ColliderLeft"},
                 {{0.55f, 0.5f, 0}, "ColliderRight"},
                 {{0.98f, 0.02f, 0}, "ColliderRight"}};
    for (const auto& c : cases) {
        bool found = false;
        for (engine::Collider2D* shape :
             scene.Physics().OverlapPoint(camera.ViewportToWorldPoint(c.viewport).xy()))
            found = found || shape->gameObject().CompareTag(c.tag);
        EXPECT_TRUE(found) << c.tag << " at " << c.viewport.x << ", " << c.viewport.y;
    }
}

TEST_F(GameSceneTest, ReturningHomeBuildsTheSceneAgain) {
    Frames(2);
    Named(scene::kStartButtonName).GetComponent<engine::Button>()->onClick.Invoke();
    Frames(2);
    GameManager::Instance()->UIManager->OverWindow->Btn_ReturnHome();
    Frames(2);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->RunsStarted(), 0);
    EXPECT_TRUE(Named(scene::kStartButtonName).ActiveInHierarchy());
    EXPECT_FALSE(GameManager::Instance()->player->ActiveSelf());
}

} // namespace
