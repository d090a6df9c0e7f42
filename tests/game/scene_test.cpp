/*
 * Builds the whole game scene without a real display and checks how it is wired and how its
 * screens behave, from the start screen through a run to game over. The fixture sets the screen
 * size and the store, loads the scene, and then lets a test tap buttons by name, step fixed frames
 * and read the managers through their Instance calls. Waiting times come from the scene's own
 * clips and settings, so the checks follow a change of timing. The store outlives a reload, so a
 * test that needs a later run writes its key first and then reloads. Parameterised fixtures repeat
 * parts of this for interrupted starts and for three screen sizes.
 */
#include "TestScene.h"
#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "devpanel/TestUI.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "pickups/Enemy.h"
#include "pickups/ItemManager.h"
#include "player/DataManger.h"
#include "player/Player.h"
#include "progression/RewardWindow.h"
#include "progression/ShopWindow.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "scene/SpriteNames.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/GameStartWindow.h"
#include "ui/GuideWindow.h"
#include "ui/MoveTipsWindow.h"
#include "ui/OverWindow.h"
#include "ui/SettingWindow.h"
#include "ui/TipsWindow.h"
#include "ui/UIstartGameAni.h"
#include "world/ObjMove.h"
#include "world/ObjectManager.h"
#include "world/RandomBG.h"
#include "world/TileGrid.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

using namespace skyhop;

namespace {

// A fixed step makes each test play the same way however fast the machine is.
constexpr float kFrame = 1.0f / 60.0f;

// The whole game scene on null backends and an in-memory store, with the shipped set-up.
class GameSceneTest : public ::testing::Test {
protected:
    // The size and the store are set before Load, so the scene is built with both in place. The
    // default is the portrait 1080 by 1920 screen; ScreenSizeTest passes others.
    explicit GameSceneTest(engine::Vec2 screen = {1080, 1920}) {
        scene.input.screenSize = screen;
        scene.SetStore(&store);
        scene.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
    engine::GameObject& Named(const std::string& name) { return game_test::Named(scene, name); }
    void Tap(const std::string& name) { game_test::Tap(scene, name); }
    // Whole frames that cover a span of game time.
    static int FramesOf(float seconds) { return static_cast<int>(std::ceil(seconds / kFrame)); }
    // Read from the closing animation of the start screen, so a clip of another length needs no
    // new number here. The scene must be loaded before this is called.
    float StartDelay() const { return GUIManager::Instance()->StartWindow->startAniClose->ClipLength({}); }

    const scene::GameConfig config = scene::LoadGameConfig(SKYHOP_SOURCE_CONFIG);
    engine::KeyValueStore store = engine::KeyValueStore::InMemory();
    // Declared last and therefore destroyed first, while the store it points to and the config its
    // builder reads still exist.
    engine::Scene scene;
};

// A reference left unset would otherwise show up only when some later action used it. ASSERT
// guards pointers that the following lines go through, so a missing one ends the test with a
// message instead of a crash; EXPECT lets the remaining references be checked too.
TEST_F(GameSceneTest, EveryReferenceIsWired) {
    const GameManager& game = *GameManager::Instance();
    EXPECT_TRUE(game.objectManager);
    EXPECT_TRUE(GUIManager::Instance());
    EXPECT_TRUE(MusicManager::Instance());
    EXPECT_TRUE(AudioManager::Instance());
    EXPECT_TRUE(DataManger::Instance());
    EXPECT_TRUE(game.RecycleObj);
    EXPECT_TRUE(game.player);
    EXPECT_TRUE(game.playerAniScript);
    EXPECT_EQ(game._camera.Get(), engine::Camera::Main());
    EXPECT_FLOAT_EQ(game.gameOverAniTime, config.gameOverAniTime);

    const Player& player = *game.player->GetComponent<Player>();
    ASSERT_NE(player.Dizzy, nullptr);
    EXPECT_FALSE(player.Dizzy->clips.empty());
    for (const std::string& sprite : player.players)
        EXPECT_FALSE(sprite.empty());
    // The position of these children matters as well as their presence, so a new child must not be
    // put in front of the two.
    ASSERT_GE(game.player->ChildCount(), 2) << "child 0 the hat, child 1 the rocket";
    EXPECT_NE(game_test::ChildNamed(*game.player, "Rocket").GetComponent<engine::Animation>(), nullptr)
        << "the rocket's flame";

    const ObjectManager& generator = *game.objectManager;
    EXPECT_NE(generator.tilePrefab, nullptr);
    EXPECT_NE(generator.enemyPrefab, nullptr);
    EXPECT_NE(generator.enemyParent, nullptr);
    ASSERT_NE(generator.itemManager, nullptr);
    EXPECT_NE(generator.itemManager->coinPrefab, nullptr);
    EXPECT_NE(generator.itemManager->hatPrefab, nullptr);
    EXPECT_NE(generator.itemManager->rocketPrefab, nullptr);
    // One value compared with the configuration shows that the tile settings were handed over and
    // not left at their defaults.
    EXPECT_FLOAT_EQ(generator.tileData.Vemove_MoveDistance, config.tileData.Vemove_MoveDistance);
    EXPECT_NE(generator.enemyParent->Parent(), &generator.gameObject())
        << "the end-of-run clearing would destroy the enemy parent";
    EXPECT_NE(generator.enemyPrefab->GetComponent<Enemy>()->SpiderWeb, nullptr);

    const GUIManager& ui = *GUIManager::Instance();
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
    EXPECT_NE(ui.CoinWindow->paymentEffect, nullptr);
    EXPECT_EQ(ui.PlayerAmount, config.PlayerAmount);
    EXPECT_NE(ui.GameWindow->PauseWindow, nullptr);
    EXPECT_NE(ui.GameWindow->OpenGuideWindow, nullptr);
    ASSERT_NE(ui.TipsWindow, nullptr);
    EXPECT_NE(ui.TipsWindow->tipsAni, nullptr);
    EXPECT_NE(ui.TipsWindow->tipsTxt, nullptr);
    EXPECT_NE(ui.GuideWindow, nullptr);
    EXPECT_NE(ui.MoveTipsWindow, nullptr);
    ASSERT_NE(ui.DevoloperInterface, nullptr);
    // The panel's script is looked up on the object that the manager refers to, so both have to
    // sit on the same object.
    const auto* gate = ui.DevoloperInterface->GetComponent<TestUI>();
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->TestUIObj, nullptr);
    EXPECT_NE(gate->pass, nullptr);
    EXPECT_NE(gate->rewardBtn, nullptr);
    EXPECT_NE(gate->txtReward, nullptr);
    ASSERT_NE(gate->ClickMode, nullptr);
    EXPECT_EQ(gate->ClickMode->ChildCount(), 6) << "the marks are children 4 and 5";
    EXPECT_EQ(gate->accessCode, config.accessCode);

    ASSERT_NE(ui.StartWindow, nullptr);
    const GameStartWindow& start = *ui.StartWindow;
    EXPECT_NE(start.playerAni, nullptr);
    EXPECT_NE(start.MainUI, nullptr);
    EXPECT_NE(start.guideBtn, nullptr);
    ASSERT_NE(start.SettingWindow, nullptr);
    const auto* settings = start.SettingWindow->GetComponent<SettingWindow>();
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->Music, nullptr);
    EXPECT_NE(settings->Audio, nullptr);
    EXPECT_NE(settings->SlidingForce, nullptr);
    EXPECT_NE(settings->slidingNumber, nullptr);
    for (const engine::GameObject* mode : {settings->GravityMode, settings->SlidingMode}) {
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->ChildCount(), 6) << "the marks are children 4 and 5";
    }
    ASSERT_NE(start.RewardWindow, nullptr);
    const auto* reward = start.RewardWindow->GetComponent<RewardWindow>();
    ASSERT_NE(reward, nullptr);
    EXPECT_NE(reward->rewardBtn, nullptr);
    EXPECT_NE(reward->AlreadyReceiveTxt, nullptr);
    EXPECT_NE(reward->badge, nullptr);
    ASSERT_NE(reward->objParent, nullptr);
    ASSERT_EQ(reward->objParent->ChildCount(), RewardWindow::kDays);
    // The checks follow the same child names as the reward tests, and the path in the message
    // tells which of the seven cells is broken.
    for (int i = 0; i < RewardWindow::kDays; ++i) {
        const engine::GameObject& cell = *reward->objParent->Child(i);
        ASSERT_EQ(cell.ChildCount(), 5) << cell.Path();
        EXPECT_NE(cell.GetComponent<engine::Image>(), nullptr);
        EXPECT_NE(game_test::ChildNamed(cell, "Title").GetComponent<engine::Text>(), nullptr) << "the title";
        EXPECT_NE(game_test::ChildNamed(game_test::ChildNamed(cell, "Reward"), "Amount")
                      .GetComponent<engine::Text>(),
                  nullptr)
            << "the amount";
    }
    ASSERT_NE(start.ShopWindow, nullptr);
    const auto* shop = start.ShopWindow->GetComponent<ShopWindow>();
    ASSERT_NE(shop, nullptr);
    // The fields have different pointer types, so each is reduced to a bool beside its name. One
    // loop can then report all the missing ones by name in a single run.
    const std::pair<const char*, bool> shopReferences[] = {
        {"PageView", shop->PageView != nullptr},
        {"tabObj", shop->tabObj != nullptr},
        {"btnChoose", shop->btnChoose != nullptr},
        {"btnBuy", shop->btnBuy != nullptr},
        {"btnBuyPrice", shop->btnBuyPrice != nullptr},
        {"usedSign_1", shop->usedSign_1 != nullptr},
        {"usedSign_2", shop->usedSign_2 != nullptr},
        {"playersParent", shop->playersParent != nullptr},
        {"leftPage", shop->leftPage != nullptr},
        {"rightPage", shop->rightPage != nullptr},
        {"buyPlayerEffect", shop->buyPlayerEffect != nullptr},
    };
    for (const auto& [name, set] : shopReferences)
        EXPECT_TRUE(set) << name;
    // Heroes and tabs are both counted against kHeroCount, so adding a hero means adding a picture
    // and a tab together.
    EXPECT_EQ(shop->playersParent->ChildCount(), kHeroCount);
    EXPECT_EQ(shop->tabObj->ChildCount(), kHeroCount);
    ASSERT_GE(start.gameObject().ChildCount(), 2);
    // The window's two clips must be the very components on its first two children, so the
    // pointers are compared. Swapping the children would exchange the closing and the start-up
    // animation.
    const struct {
        const engine::Animation* taken;
        int child;
    } startClips[] = {{start.startAniClose, 0}, {start.startUpAni, 1}};
    for (const auto& c : startClips) {
        SCOPED_TRACE(c.child);
        ASSERT_NE(c.taken, nullptr);
        EXPECT_EQ(c.taken, start.gameObject().Child(c.child)->GetComponent<engine::Animation>());
        EXPECT_FALSE(c.taken->playAutomatically) << "plays only when a run starts";
        ASSERT_FALSE(c.taken->clips.empty());
        // A looping clip would never come to an end, and the hand-over to the HUD is timed by the
        // length of the closing.
        EXPECT_FALSE(c.taken->clips.front().loop);
    }
    // The tests below count their frames from this length. At zero there would be no moment left
    // in which the closing is still playing.
    EXPECT_GT(StartDelay(), 0);
    ASSERT_FALSE(start.playerAni->clips.empty());
    EXPECT_TRUE(start.playerAni->clips.front().loop) << "the hero bounces for as long as the screen shows";

    const UIstartGameAni& picture = *game.playerAniScript;
    EXPECT_NE(picture._image, nullptr);
    // The start screen's picture has to list the heroes in the same order as the shared sprite
    // table, since the comparison is element by element.
    EXPECT_EQ(picture.players, scene::sprites::kHeroSprites);

    const AudioManager& audio = *AudioManager::Instance();
    EXPECT_EQ(audio.gameClips.size(), 17u);
    EXPECT_EQ(audio.uiClips.size(), 6u);
    EXPECT_NE(audio.clickAudio, nullptr);
    const MusicManager& music = *MusicManager::Instance();
    ASSERT_NE(music.bgAudio, nullptr);
    EXPECT_FALSE(music.bgAudio->clip.name.empty());
    EXPECT_NE(RandomBG::Instance()->spriteRenderer, nullptr);
    EXPECT_EQ(DataManger::Instance()->PlayerData.Rabbit.JumpForce, config.heroes.Rabbit.JumpForce);
}

// These objects exist to be copied. They must stay inactive so that the originals never take part
// in a run, and they need no parent. The tag, collider and sprite are checked on the original
// because its copies take them over.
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
    EXPECT_FALSE(game_test::ChildNamed(tile, "Effect").ActiveSelf());
    // Movement is off in the template, so a tile stands still unless something switches the
    // component on.
    EXPECT_FALSE(tile.GetComponent<ObjMove>()->Enabled());
    EXPECT_FLOAT_EQ(tile.GetComponent<engine::Rigidbody2D>()->GravityScale(), 0);
    // The sprites are indexed by the numeric value of TileType, so reordering the enum without the
    // array would put the wrong picture on a tile.
    EXPECT_EQ(tile.GetComponent<TileGrid>()->tileSpriteArray[static_cast<int>(TileType::SuperjumpRed)],
              "tile_superjump_red");
    EXPECT_FLOAT_EQ(generator.enemyPrefab->GetComponent<engine::Rigidbody2D>()->GravityScale(), 0);
    EXPECT_EQ(generator.enemyPrefab->GetComponent<Enemy>()->enemySpriteArray[4], "enemy_owl_b");
}

TEST_F(GameSceneTest, OpensOnTheStartScreenWithTheHeroAndRecyclerHidden) {
    // Gives the scene's start-up code time to run before its result is read.
    Frames(2);
    const GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.GameState, GameState::Game);
    EXPECT_FALSE(game.player->ActiveSelf());
    EXPECT_FALSE(game.RecycleObj->ActiveSelf());
    for (const char* window : scene::kWindowNames) {
        // At the opening two windows show, the start screen and the coin counter. The loop covers
        // the whole list of names, so a window added to that list must be hidden at first or named
        // here.
        const bool shown = window == scene::kStartWindowName || window == scene::kCoinWindowName;
        EXPECT_EQ(Named(window).ActiveInHierarchy(), shown) << window;
    }
    EXPECT_TRUE(Named(scene::kStartButtonName).ActiveInHierarchy());
    // The button belongs to later runs: another test stores the first-run key and reloads to make
    // it appear.
    EXPECT_FALSE(GUIManager::Instance()->StartWindow->guideBtn->ActiveInHierarchy()) << "no prompt shown yet";
    EXPECT_TRUE(GUIManager::Instance()->StartWindow->playerAni->IsPlaying());
    // The in-memory store is empty, so this is the amount that a new player begins with.
    EXPECT_EQ(GUIManager::Instance()->CoinWindow->coinNumber->text, "500");
}

// Later siblings draw above earlier ones. The hints lie under the HUD, whose pause panel and prompt cover
// them.
TEST_F(GameSceneTest, WindowsThatOpenOverOthersDrawAboveThem) {
    // The canvas is reached as the parent of the start window, so the windows compared here have
    // to be its direct children.
    const engine::GameObject& canvas = *Named(scene::kStartWindowName).Parent();
    auto indexOf = [&canvas](const char* name) {
        for (int i = 0; i < canvas.ChildCount(); ++i)
            if (canvas.Child(i)->Name() == name) return i;
        // ASSERT cannot be used in a lambda that returns a value, so the failure is recorded and
        // -1 returned. The test is then failed even where -1 would pass the comparison.
        ADD_FAILURE() << name << " is not on the canvas";
        return -1;
    };
    const struct {
        const char* below;
        const char* above;
    } pairs[] = {{scene::kStartWindowName, scene::kCoinWindowName},
                 {scene::kStartWindowName, scene::kGuideWindowName},
                 {scene::kHudName, scene::kGuideWindowName},
                 {scene::kMoveTipsWindowName, scene::kHudName},
                 {scene::kHudName, scene::kOverWindowName},
                 {scene::kOverWindowName, scene::kCoinWindowName},
                 {scene::kCoinWindowName, scene::kGuideWindowName},
                 {scene::kOverWindowName, scene::kDevoloperInterfaceName},
                 {scene::kDevoloperInterfaceName, scene::kCoinWindowName},
                 {scene::kDevoloperInterfaceName, scene::kTipsWindowName}};
    for (const auto& p : pairs)
        EXPECT_LT(indexOf(p.below), indexOf(p.above)) << p.above << " over " << p.below;
    EXPECT_EQ(canvas.Child(canvas.ChildCount() - 2)->Name(), scene::kTipsWindowName)
        << "the toast tops every window";
    EXPECT_EQ(canvas.Child(canvas.ChildCount() - 1)->Name(), "FocusRing")
        << "only the focus ring lies above it";
}

TEST_F(GameSceneTest, TheStartButtonStartsARunWhoseHudShowsWhenTheClosingHasPlayed) {
    Frames(2);
    Tap(scene::kStartButtonName);
    const GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.GameState, GameState::Game);
    // GameState already reads Game on the start screen, so it cannot tell whether a run has begun.
    // The count of runs can.
    EXPECT_EQ(game.RunsStarted(), 1);
    EXPECT_TRUE(GUIManager::Instance()->StartWindow->startAniClose->IsPlaying());
    EXPECT_TRUE(GUIManager::Instance()->StartWindow->startUpAni->IsPlaying());
    ASSERT_TRUE(game.player->ActiveInHierarchy());
    const engine::Vec3 hero = game.player->transform().Position();
    EXPECT_NEAR(hero.x, 0, 1e-4);
    // The hero is placed below the middle of the view, and the last check measures the start jump
    // against this height.
    EXPECT_NEAR(hero.y, -15, 1e-4);
    EXPECT_TRUE(game.RecycleObj->ActiveSelf());

    // Stops two frames short of the closing's length, and the three frames further down go one
    // past it. The two groups of checks thus enclose the moment at which the HUD takes over.
    Frames(FramesOf(StartDelay()) - 2);
    EXPECT_TRUE(Named(scene::kStartWindowName).ActiveInHierarchy()) << "the closing is still playing";
    EXPECT_FALSE(Named(scene::kHudName).ActiveInHierarchy());
    Frames(3);
    EXPECT_TRUE(Named(scene::kHudName).ActiveInHierarchy()) << "the HUD replaces the start screen";
    EXPECT_FALSE(Named(scene::kStartWindowName).ActiveInHierarchy());
    EXPECT_FALSE(Named(scene::kCoinWindowName).ActiveInHierarchy());
    EXPECT_GT(game.player->transform().Position().y, -15) << "the start jump carries the hero up";
}

// The first run's prompt, pause and continue, each through its button.
TEST_F(GameSceneTest, TheHudsButtonsPauseAndResumeTheRun) {
    Frames(2);
    Tap(scene::kStartButtonName);
    // One frame more than the closing takes, so that the HUD and its first-run prompt are up.
    Frames(FramesOf(StartDelay()) + 1);
    const GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.GameState, GameState::Pause) << "the first run asks about the guide";
    EXPECT_TRUE(Named(scene::kFirstGamePromptName).ActiveInHierarchy());
    Tap(scene::kGuideNoButtonName);
    EXPECT_EQ(game.GameState, GameState::Game);
    EXPECT_FALSE(Named(scene::kFirstGamePromptName).ActiveInHierarchy());

    // The order of the steps matters: the second button lies on the panel that the first one
    // opens.
    const struct {
        const char* button;
        GameState state;
        bool paused;
    } steps[] = {{"Btn_PauseGame", GameState::Pause, true}, {"Btn_ContinueGame", GameState::Game, false}};
    for (const auto& step : steps) {
        Tap(step.button);
        EXPECT_EQ(game.GameState, step.state) << step.button;
        EXPECT_EQ(Named(scene::kPauseWindowName).ActiveInHierarchy(), step.paused) << step.button;
    }
}

// Showing the toast and hiding the animation's object are the same act, so a second toast shows again.
TEST_F(GameSceneTest, TheToastShowsAgainAfterItsAnimationHidIt) {
    Frames(2);
    TipsWindow& toast = *GUIManager::Instance()->TipsWindow;
    // The animation hides its own object. As that is also the toast's object, showing the toast
    // again must switch this one object back on.
    EXPECT_EQ(&toast.tipsAni->gameObject(), &toast.gameObject());
    const int toastFrames = FramesOf(toast.tipsAni->ClipLength({}));
    for (const char* text : {"first", "second"}) {
        SCOPED_TRACE(text);
        toast.PlayTips(text);
        Frames(1);
        EXPECT_TRUE(toast.gameObject().ActiveInHierarchy());
        EXPECT_EQ(toast.tipsTxt->text, text);
        // The first showing may leave its last colour behind, so playing it again has to start
        // from a readable one.
        EXPECT_GT(toast.tipsTxt->color.a, 0.9f) << "a fresh toast is readable";
        // With the frame already run above, this goes one frame past the clip's length, after
        // which the object must be hidden.
        Frames(toastFrames);
        EXPECT_FALSE(toast.gameObject().ActiveInHierarchy());
    }
}

TEST_F(GameSceneTest, ThePaymentBurstIsAnInactiveTemplateThatStopsByItself) {
    const engine::GameObject& effect = *GUIManager::Instance()->CoinWindow->paymentEffect;
    EXPECT_FALSE(effect.ActiveSelf());
    const auto* burst = effect.GetComponent<engine::ParticleEffect>();
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->loop) << "a looping burst would never be removed";
    EXPECT_EQ(burst->sprite, "particle_coin");

    // A copy starts as inactive as its template, so it must be switched on before it can give off
    // particles. The template itself is left untouched.
    engine::GameObject& copy = scene.Instantiate(effect, {1.5f, 4.5f, 0});
    copy.SetActive(true);
    auto* played = copy.GetComponent<engine::ParticleEffect>();
    Frames(1);
    EXPECT_GT(played->ParticleCount(), 0);
    // The last particle can appear as late as the end of the duration and then live for the
    // longest lifetime; two frames are spare. With the limit, a burst that never stops fails the
    // test instead of hanging it.
    const int limit = FramesOf(burst->duration + burst->lifetime.max) + 2;
    for (int i = 0; i < limit && !played->IsStopped(); ++i)
        Frames(1);
    EXPECT_TRUE(played->IsStopped());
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
        // Other shapes may cover the same point, so one match among all the overlapping shapes is
        // enough.
        for (engine::Collider2D* shape :
             scene.Physics().OverlapPoint(camera.ViewportToWorldPoint(c.viewport).xy()))
            found = found || shape->gameObject().CompareTag(c.tag);
        EXPECT_TRUE(found) << c.tag << " at " << c.viewport.x << ", " << c.viewport.y;
    }
}

TEST_F(GameSceneTest, ReturningHomeBuildsTheSceneAgain) {
    Frames(2);
    Tap(scene::kStartButtonName);
    Frames(2);
    // Called directly because the run is still going and the game-over window with its button is
    // not open.
    GUIManager::Instance()->OverWindow->Btn_ReturnHome();
    Frames(2);
    // Fetched again, since the old manager went with the old scene. References taken before the
    // return must not be used from here on.
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->RunsStarted(), 0);
    EXPECT_TRUE(Named(scene::kStartButtonName).ActiveInHierarchy());
    EXPECT_FALSE(GameManager::Instance()->player->ActiveSelf());
}

// Half the hero past the left edge shows at the right one, as the wrap-around will carry it there.
TEST_F(GameSceneTest, AHeroCrossingASideEdgeShowsAtBothEdges) {
    Frames(2);
    Tap(scene::kStartButtonName);
    Frames(2);
    GameManager& game = *GameManager::Instance();
    const float viewWidth = game.rightEdge - game.leftEdge;
    engine::GameObject& twin = game_test::ChildNamed(*game.player, "WrapTwin");
    const auto* picture = twin.GetComponent<engine::SpriteRenderer>();
    const struct {
        float x;
        bool twinShows;
        float twinX;
    } cases[] = {{game.leftEdge + 0.2f, true, game.leftEdge + 0.2f + viewWidth},
                 {game.rightEdge - 0.3f, true, game.rightEdge - 0.3f - viewWidth},
                 {0, false, 0}};
    for (const auto& c : cases) {
        // Only x is replaced, so the hero keeps the height the run has given it.
        engine::Vec3 at = game.player->transform().Position();
        at.x = c.x;
        game.player->transform().SetPosition(at);
        Frames(1);
        const float heroX = game.player->transform().Position().x;
        EXPECT_EQ(picture->Enabled(), c.twinShows) << "hero at " << c.x;
        if (c.twinShows) {
            // The hero may move on during the frame that places the twin. Adding the distance from
            // c.x keeps the expected position in step with it.
            EXPECT_NEAR(twin.transform().Position().x, c.twinX + (heroX - c.x), 1e-3) << "hero at " << c.x;
            // The twin must show the hero's current picture, or the two halves at the edges would
            // not match.
            EXPECT_EQ(picture->sprite, game.player->GetComponent<engine::SpriteRenderer>()->sprite);
        }
    }
}

TEST_F(GameSceneTest, OncePlayIsPressedTheStartScreensOtherControlsDoNothing) {
    store.SetInt(keys::kFirstGame, 1); // the guide button shows from the second run on
    // The fixture has already loaded the scene with an empty store, so it is built again for the
    // new key to count.
    scene.Reload();
    Frames(2);
    Tap(scene::kStartButtonName);
    // Presses the guide button early in the closing, while the start screen is still visible.
    Frames(FramesOf(0.1f));
    Tap("Btn_OpenGuide");
    EXPECT_FALSE(Named(scene::kGuideWindowName).ActiveInHierarchy()) << "no guide over a running run";
    // Waits past the hand-over to the HUD as well, so a guide that opens late, or a pause that
    // comes with it, is caught too.
    Frames(FramesOf(StartDelay()));
    EXPECT_FALSE(Named(scene::kGuideWindowName).ActiveInHierarchy());
    EXPECT_EQ(GameManager::Instance()->GameState, GameState::Game);
}

// Focus lost or Escape while the start screen or the game-over window closes: the run pauses once its HUD
// shows.
struct EarlyLeave {
    const char* name;
    bool again; // the game-over window's restart, or the start screen's PLAY
    bool focusLost;
    bool escape;
};

// Covers the gap in which a run has begun but no HUD exists yet. A pause asked for in that gap
// must be remembered, carried out when the HUD shows, and then forgotten.
class EarlyLeaveTest : public GameSceneTest, public testing::WithParamInterface<EarlyLeave> {};

TEST_P(EarlyLeaveTest, PausesTheRunAsSoonAsTheHudShows) {
    store.SetInt(keys::kFirstGame, 1); // no first-run prompt, which pauses by itself
    scene.Reload();
    Frames(2);
    GameManager& game = *GameManager::Instance();
    Tap(scene::kStartButtonName);
    // Which window is closing decides the wait: the start screen's clip here, or the slide of the
    // game-over window in the restart case.
    float delay = StartDelay();
    if (GetParam().again) {
        // For a restart the first run must get as far as its HUD, lose its hero and bring the
        // game-over window fully in, so that the button can be pressed.
        Frames(FramesOf(delay) + 1);
        game.player->GetComponent<Player>()->PlayerDeadMethod();
        Frames(FramesOf(game.gameOverAniTime + GUIManager::Instance()->OverWindow->aniTime) + 1);
        Tap(scene::kRestartButtonName);
        delay = GUIManager::Instance()->OverWindow->aniTime;
    }
    Frames(FramesOf(0.1f));
    // The signals last for one frame and are then taken back. A pause that appears later can
    // therefore come only from what the game remembered.
    scene.input.focusLost = GetParam().focusLost;
    scene.input.escapePressed = GetParam().escape;
    Frames(1);
    scene.input.focusLost = false;
    scene.input.escapePressed = false;
    EXPECT_EQ(game.GameState, GameState::Game) << "the start screen has no pause panel";
    // Together with the frames already run since the press, this goes beyond the closing, so the
    // HUD is up and the remembered pause has been carried out.
    Frames(FramesOf(delay));
    EXPECT_TRUE(Named(scene::kHudName).ActiveInHierarchy());
    EXPECT_EQ(game.GameState, GameState::Pause);
    EXPECT_TRUE(Named(scene::kPauseWindowName).ActiveInHierarchy());
    Tap("Btn_ContinueGame");
    // A request that was not cleared would pause the run again within this second.
    Frames(FramesOf(1));
    EXPECT_EQ(game.GameState, GameState::Game) << "paused once, not again";
}

void PrintTo(const EarlyLeave& leave, std::ostream* out) {
    *out << leave.name;
}

// Each row sets one of the two signals. The row names become part of the test names, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Leaves, EarlyLeaveTest,
                         testing::Values(EarlyLeave{"FocusLostAfterPlay", false, true, false},
                                         EarlyLeave{"EscapeAfterPlay", false, false, true},
                                         EarlyLeave{"FocusLostAfterAgain", true, true, false}),
                         [](const testing::TestParamInfo<EarlyLeave>& info) { return info.param.name; });

// ---- the windows at every supported screen size ----

struct Screen {
    const char* name;
    engine::Vec2 size;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// The element's bounding box in canvas space, as laid out.
engine::Rect CanvasBox(const engine::RectTransform& rect) {
    // Both corners are mapped and the size taken from their distance, so whatever the mapping
    // applies to positions is in the width and height as well.
    const engine::Rect& local = rect.LocalRect();
    const engine::Vec2 low = rect.LocalToCanvas(local.min);
    const engine::Vec2 high = rect.LocalToCanvas(local.Max());
    return {low, high - low};
}

class ScreenSizeTest : public GameSceneTest, public testing::WithParamInterface<Screen> {
protected:
    // GetParam is static and its value is set before the fixture is built, so the base class can
    // already receive the size here.
    ScreenSizeTest() : GameSceneTest(GetParam().size) {}

    engine::Canvas& TheCanvas() { return *Named("Canvas").GetComponent<engine::Canvas>(); }
    engine::Rect BoxOf(engine::GameObject& object) {
        // Slides change the anchored positions between layouts. Without this call the box could be
        // that of an earlier moment.
        TheCanvas().UpdateLayout();
        return CanvasBox(*object.GetComponent<engine::RectTransform>());
    }
};

// On a screen of another shape a slide that starts too near would show part of a panel before it
// moves. Canvas y grows upwards from the bottom edge, so a box with its top at 0 or lower is out
// of view below.
TEST_P(ScreenSizeTest, EverySlideStartsWhollyOffScreen) {
    Frames(2);
    GUIManager& ui = *GUIManager::Instance();
    // A hundredth of a canvas unit allows for rounding when a box just touches the edge.
    constexpr float kTouch = 0.01f;

    engine::GameObject& over = ui.OverWindow->gameObject();
    // The window is opened by hand, without a run, so the state it belongs to is set first.
    GameManager::Instance()->GameState = GameState::Over;
    over.SetActive(true);
    for (int child : {0, 1})
        EXPECT_LE(BoxOf(*over.Child(child)).Max().y, kTouch)
            << "game-over child " << child << " rises from below";
    Frames(FramesOf(ui.OverWindow->aniTime) + 1);
    // At rest child 0 stands at 0 and child 1 at posY. The restart below then has to take both
    // back out of view.
    EXPECT_NEAR(over.Child(0)->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(over.Child(1)->GetComponent<engine::RectTransform>()->anchoredPosition.y, ui.OverWindow->posY,
                1e-3);
    ui.OverWindow->Btn_RestartGame();
    Frames(FramesOf(ui.OverWindow->aniTime) + 1);
    for (int child : {0, 1})
        EXPECT_LE(BoxOf(*over.Child(child)).Max().y, kTouch)
            << "game-over child " << child << " drops out of view";

    ui.StartWindow->OpenGameStartMainInfo();
    // This block comes in sideways, so its right side has to lie at or left of the screen's left
    // edge, x = 0.
    EXPECT_LE(BoxOf(*ui.StartWindow->MainUI).Max().x, kTouch)
        << "the start screen's main block comes from the left";
}

// PLAY's closing drops the start screen's buttons wholly out of view before the screen hides.
TEST_P(ScreenSizeTest, PlayDropsTheStartScreensButtonsOutOfView) {
    Frames(2);
    Tap(scene::kStartButtonName);
    // Stops one frame before the closing ends, the last moment at which the screen is still active
    // and its layout can be measured.
    Frames(FramesOf(StartDelay()) - 1);
    GUIManager& ui = *GUIManager::Instance();
    ASSERT_TRUE(ui.StartWindow->gameObject().ActiveInHierarchy());
    EXPECT_LE(BoxOf(*ui.StartWindow->MainUI).Max().y, 0) << "its top edge below the screen's bottom";
}

// At game over: the run's numbers in one column, and the coin counter in its corner covering no control.
TEST_P(ScreenSizeTest, TheGameOverWindowLinesUpItsNumbersAndTheCoinCounterCoversNothing) {
    Frames(2);
    Tap(scene::kStartButtonName);
    Frames(FramesOf(StartDelay()) + 1);
    // The first-run prompt pauses the game, so it is answered before the hero is made to lose.
    Tap(scene::kGuideNoButtonName);
    GameManager& game = *GameManager::Instance();
    game.player->GetComponent<Player>()->PlayerDeadMethod();
    // Waits for the end-of-run delay and twice the window's slide, so the boxes are measured with
    // the coin counter up and the panels at rest.
    Frames(FramesOf(game.gameOverAniTime + 2 * GUIManager::Instance()->OverWindow->aniTime) + 1);
    ASSERT_TRUE(Named(scene::kCoinWindowName).ActiveInHierarchy());

    const OverWindow& over = *GUIManager::Instance()->OverWindow;
    // The centres are compared, not the left sides, so the three boxes may differ in width. Half a
    // canvas unit is allowed.
    const float column = BoxOf(over.thisScore->gameObject()).Center().x;
    for (const engine::Text* number : {over.bestScore, over.thisCoinNumber})
        EXPECT_NEAR(BoxOf(number->gameObject()).Center().x, column, 0.5f) << number->gameObject().Name();

    const engine::Rect counter = BoxOf(Named(scene::kCoinWindowName));
    scene.ForEachObject([&](engine::GameObject& o) {
        // Hidden buttons cannot be pressed, so they may share the counter's place.
        if (o.GetComponent<engine::Button>() == nullptr || !o.ActiveInHierarchy()) return;
        const engine::Rect box = BoxOf(o);
        // Two boxes are apart when one ends where the other begins, or before it, on either axis.
        // A button from 400 to 700 beside a counter from 700 to 1000 only touches it and passes.
        const bool apart = box.min.x >= counter.Max().x || box.Max().x <= counter.min.x ||
                           box.min.y >= counter.Max().y || box.Max().y <= counter.min.y;
        EXPECT_TRUE(apart) << o.Name() << " lies under the coin counter";
    });
}

// The largest number a counter can hold, in every counter at once.
TEST_P(ScreenSizeTest, TheWidestNumberFitsEveryCounter) {
    Frames(2);
    GUIManager& ui = *GUIManager::Instance();
    const std::vector<engine::Text*> counters = {ui.GameWindow->coinNumberTxt,  ui.GameWindow->scoreTxt,
                                                 ui.OverWindow->thisScore,      ui.OverWindow->bestScore,
                                                 ui.OverWindow->thisCoinNumber, ui.CoinWindow->coinNumber};
    // The three windows never need to be open together in play; showing them all lets one drawing
    // cover the six counters.
    for (engine::GameObject* window :
         {&ui.GameWindow->gameObject(), &ui.OverWindow->gameObject(), &ui.CoinWindow->gameObject()})
        window->SetActive(true);
    Frames(FramesOf(ui.OverWindow->aniTime) + 1);
    constexpr const char* kWidest = "2147483647";
    // Written after the last frame, so no update of the game can put its own numbers back before
    // the drawing.
    for (engine::Text* counter : counters)
        counter->text = kWidest;

    // A separate backend records this one drawing, so its list holds no calls from earlier frames.
    engine::NullRenderBackend backend(GetParam().size);
    TheCanvas().Draw(backend);
    const engine::UIView view{backend, TheCanvas().ScaleFactor(), GetParam().size.y};
    for (engine::Text* counter : counters) {
        SCOPED_TRACE(counter->gameObject().Parent()->Name() + "/" + counter->gameObject().Name());
        const engine::PixelRect box = view.ToPixels(*counter->Rect());
        // All six counters draw the same digits, so the text alone does not identify a call; the
        // corner of the counter's box does.
        const auto drawn = std::find_if(backend.calls.begin(), backend.calls.end(), [&](const auto& call) {
            return call.what == kWidest && call.dst.x == box.x && call.dst.y == box.y;
        });
        ASSERT_NE(drawn, backend.calls.end());
        const engine::Vec2 measured = backend.MeasureText(kWidest, drawn->pixelSize);
        EXPECT_LE(measured.x, drawn->dst.w);
        EXPECT_LE(measured.y, drawn->dst.h);
        // When the text had to shrink, it must still fill more than 80 percent of the width: in a
        // box 200 pixels wide the digits take over 160. This catches a size cut down far more than
        // the box requires.
        if (drawn->pixelSize < counter->fontSize * view.scale) {
            EXPECT_GT(measured.x, drawn->dst.w * 0.8f) << "no smaller than it must be";
        }
    }
}

// The small screen is exactly half the reference, so it tests scale alone. The tablet is wider for
// its height, 3 to 4 instead of 9 to 16, and tests how the layout takes another shape.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizeTest,
                         testing::Values(Screen{"Small540x960", {540, 960}},
                                         Screen{"Reference1080x1920", {1080, 1920}},
                                         Screen{"Tablet1536x2048", {1536, 2048}}),
                         [](const testing::TestParamInfo<Screen>& info) { return info.param.name; });

} // namespace
